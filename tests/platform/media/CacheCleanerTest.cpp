/*
 * Checks which files CacheCleaner deletes from a folder, given a name filter, a greatest age and a
 * number of newest files to keep. Each case fills its own folder with files of set ages, runs
 * Clean() once, and compares both the names left over and the count it returns. Ages are made by
 * moving the write time back from now, so no test has to wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "platform/media/CacheCleaner.h"
#include "tests/platform/media/MediaTestFolder.h"

namespace {

namespace fs = std::filesystem;
using Platform::CacheCleaner;
using std::chrono::hours;

struct Aged {
  const char* name;
  int hoursOld;
};

struct Case {
  const char* name;
  std::vector<Aged> files;
  hours maxAge;
  std::size_t keepNewest;
  std::set<std::string> left;  // beside the sub-folder and the link, which always stay
};

class CacheCleanerTest : public Testing::MediaTestFolder {
 protected:
  // The write time is set after the content, because writing would move it back to now.
  static void WriteAged(const fs::path& file, int hoursOld) {
    WriteFile(file, "cached");
    fs::last_write_time(file, fs::file_time_type::clock::now() - hours(hoursOld));
  }

  static std::set<std::string> NamesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
  }
};

// The filter takes "take…" names only. Every folder also holds an old sub-folder of such a name with an
// old take in it, which is never looked into, and a link of such a name to that take, which stays too.
TEST_F(CacheCleanerTest, RemovesTheOldAndTheOldestBeyondTheNewestOfTheFilesItIsGiven) {
  const Case cases[] = {
      {"older than the age",
       {{"take_a", 1}, {"take_b", 30}, {"take_c", 25}, {"other", 100}},
       hours(24),
       10,
       {"take_a", "other"}},
      {"beyond the newest",
       {{"take_1", 1}, {"take_2", 2}, {"take_3", 3}, {"take_4", 4}, {"take_5", 5}, {"other", 6}},
       hours(24),
       3,
       {"take_1", "take_2", "take_3", "other"}},
      {"both rules",
       {{"take_a", 1}, {"take_b", 48}, {"take_c", 2}, {"take_d", 3}},
       hours(24),
       2,
       {"take_a", "take_c"}},
      {"none kept", {{"take_a", 1}, {"take_b", 2}, {"other", 3}}, hours(24), 0, {"other"}},
      {"nothing to remove", {{"take_a", 1}, {"take_b", 23}}, hours(24), 2, {"take_a", "take_b"}},
  };
  // In "both rules", take_b is 48 hours old and goes by age. Of take_a, take_c and take_d only the
  // two newest may stay, so take_d goes as well, and Clean() returns 2.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = folder_ / c.name;
    for (const Aged& file : c.files) WriteAged(folder / file.name, file.hoursOld);
    WriteAged(folder / "take_folder" / "take_inside", 100);
    // Set after take_inside is made, since adding an entry renews the folder's own write time.
    fs::last_write_time(folder / "take_folder", fs::file_time_type::clock::now() - hours(100));
    fs::create_symlink(folder / "take_folder" / "take_inside", folder / "take_link");

    const std::size_t removed =
        CacheCleaner([](const std::string& name) { return name.starts_with("take"); }, c.maxAge, c.keepNewest)
            .Clean(folder);

    std::set<std::string> left = c.left;
    left.insert({"take_folder", "take_link"});
    EXPECT_EQ(NamesIn(folder), left);
    // Names the filter refuses are in both sets and cancel out: the first case gives 4 - 2 = 2.
    EXPECT_EQ(removed, c.files.size() - c.left.size());
    EXPECT_EQ(NamesIn(folder / "take_folder"), std::set<std::string>{"take_inside"});
  }
}

TEST_F(CacheCleanerTest, AFolderThatIsNotThereRemovesNothing) {
  const CacheCleaner cleaner([](const std::string&) { return true; }, hours(0), 0);
  EXPECT_EQ(cleaner.Clean(folder_ / "missing"), 0u);
  WriteAged(folder_ / "file", 100);
  // A path to a plain file counts as no folder: it gives 0 and the file stays, although this
  // cleaner would take any name and age.
  EXPECT_EQ(cleaner.Clean(folder_ / "file"), 0u);
  EXPECT_TRUE(fs::exists(folder_ / "file"));
}

}  // namespace
