/*
 * Exercises the integer preference store and the atomic file writer on real files in temporary
 * folders. Most store tests write values or plant a file, make the store forget its memory by
 * setting the directory again, then check the values, the files left behind and the captured
 * warnings. Loading happens on the first access after the directory is set, so a planted file must
 * be in place before that access. Log sinks and the preference directory are shared by the
 * process, so the fixtures undo their changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Preferences.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// mkdtemp creates the folder and replaces the six X characters in place, which is why the pattern
// is a modifiable string. The check is an EXPECT because gtest's ASSERT macros can't be used in a
// function that returns a value.
fs::path MakeTemporaryFolder() {
  std::string pattern = (fs::temp_directory_path() / "solvey-prefs-XXXXXX").string();
  EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
  return pattern;
}

// Binary mode keeps the bytes as given, and the stream closes on return, so the contents are on
// file before the next access.
void WriteFile(const fs::path& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary);
  out << contents;
}

// A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Lists only the top level, in no particular order.
std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTemporaryFolder();
    Preferences::SetDirectory(folder_);
    Log::AddSink(sink_);
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    // An empty path returns the store to its default directory, so it no longer points at the
    // folder removed next.
    Preferences::SetDirectory({});
    fs::remove_all(folder_);
  }

  // Drops what is in memory, so the next access reads the file as a new run would.
  void Reload() { Preferences::SetDirectory(folder_); }
  fs::path File() const { return folder_ / "preferences.json"; }

  fs::path folder_;
  std::shared_ptr<CaptureLogSink> sink_ = std::make_shared<CaptureLogSink>();
};

TEST_F(PreferencesTest, ValuesSurviveAReload) {
  const std::vector<std::pair<std::string, int>> values = {
      {"terms_and_privacy_accepted", 1},
      {"negative", -42},
      {"largest", INT_MAX},
      {"smallest", INT_MIN},
      {"quote \" and \\ slash", 7},
      {"line\nbreak\ttab", 8},
      {"", 9},
      {"grüße 日本", 10},
  };
  for (const auto& [key, value] : values) Preferences::SetInt(key, value);
  Reload();
  for (const auto& [key, value] : values) {
    EXPECT_TRUE(Preferences::HasKey(key)) << key;
    // The fallback 12345 is not among the stored values, so a lost key can't pass as a match.
    EXPECT_EQ(Preferences::GetInt(key, 12345), value) << key;
  }
  EXPECT_TRUE(sink_->Lines(LogLevel::Warning).empty());
}

TEST_F(PreferencesTest, LaterValueReplacesEarlierOne) {
  Preferences::SetInt("count", 1);
  Preferences::SetInt("count", 2);
  Reload();
  EXPECT_EQ(Preferences::GetInt("count"), 2);
}

// A file that doesn't exist is the normal first run, so unlike a damaged one it produces no log
// entry at any level.
TEST_F(PreferencesTest, FreshDirectoryReadsDefaultsWithoutCreatingAFile) {
  EXPECT_EQ(Preferences::GetInt("tutorial_shown_once"), 0);
  EXPECT_EQ(Preferences::GetInt("tutorial_shown_once", 5), 5);
  EXPECT_FALSE(Preferences::HasKey("tutorial_shown_once"));
  EXPECT_FALSE(fs::exists(File()));
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(PreferencesTest, DeletionsArePersisted) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  // There is no separate save call: the reload right after this must already find the deletion on
  // disk.
  Preferences::DeleteKey("a");
  Reload();
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("b"), 2);

  Preferences::DeleteAll();
  Reload();
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_EQ(Preferences::GetInt("b", -1), -1);
}

// The name becomes part of the test name, so gtest allows only letters, digits and underscores in
// it.
struct DamagedFile {
  std::string name;
  std::string contents;
};

class PreferencesDamagedFileTest : public PreferencesTest,
                                   public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PreferencesDamagedFileTest, ReadsAsEmptyAndIsKeptAsideWithOneWarning) {
  WriteFile(File(), GetParam().contents);

  // This first access loads the file, finds it damaged and moves it aside. The reads that follow
  // must not warn again.
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("a", -1), -1);

  const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(File().string()), std::string::npos) << warnings[0];
  // Only the renamed file remains: reading alone doesn't create a new preferences file.
  const std::vector<fs::path> files = FilesIn(folder_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("preferences.json.corrupt-")) << files[0];
  EXPECT_EQ(ReadFile(files[0]), GetParam().contents);

  // The store goes on working, from empty.
  Preferences::SetInt("b", 3);
  Reload();
  EXPECT_EQ(Preferences::GetInt("b"), 3);
  EXPECT_FALSE(Preferences::HasKey("a"));
  // Still the one warning from before: the file written by SetInt loads cleanly.
  EXPECT_EQ(sink_->Lines(LogLevel::Warning).size(), 1u);
}

// An empty file counts as damaged, and so does valid JSON that isn't an object. The last two
// objects parse, but hold no value that fits an int: 2147483648 is one above the largest and
// -2147483649 one below the smallest.
INSTANTIATE_TEST_SUITE_P(
    Contents, PreferencesDamagedFileTest,
    ::testing::Values(
        DamagedFile{"Garbage", "\x89PNG not json at all"}, DamagedFile{"Truncated", "{\"a\": 1, \"b\""},
        DamagedFile{"Empty", ""}, DamagedFile{"Array", "[1, 2]"}, DamagedFile{"Number", "5"},
        DamagedFile{"InvalidUtf8", "{\"\xff\xfe\": 1}"},
        DamagedFile{"WrongTypes", R"({"a": "1", "f": 1.5, "t": true, "n": null, "l": [1], "o": {"x": 1}})"},
        DamagedFile{"OutOfRange", R"({"a": 2147483648, "b": -2147483649, "c": 18446744073709551615})"}),
    [](const auto& info) { return info.param.name; });

// Values are judged one by one, so a string under one key costs only that key. The edge value is
// the smallest int and must not be rejected as out of range.
TEST_F(PreferencesTest, WrongTypesAreDroppedWhileOtherValuesAreKept) {
  const std::string original = R"({"good": 3, "bad": "x", "edge": -2147483648})";
  WriteFile(File(), original);

  EXPECT_EQ(Preferences::GetInt("good"), 3);
  EXPECT_EQ(Preferences::GetInt("edge"), INT_MIN);
  EXPECT_FALSE(Preferences::HasKey("bad"));
  const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("\"bad\""), std::string::npos) << warnings[0];

  // The original is kept aside and the sound values are stored again on their own.
  Reload();
  EXPECT_EQ(Preferences::GetInt("good"), 3);
  EXPECT_EQ(Preferences::GetInt("edge"), INT_MIN);
  EXPECT_EQ(sink_->Lines(LogLevel::Warning).size(), 1u);
  int keptAside = 0;
  // The folder now also holds the rewritten preferences file, so the copies are picked out by
  // their prefix.
  for (const fs::path& file : FilesIn(folder_)) {
    if (file.filename().string().starts_with("preferences.json.corrupt-")) {
      ++keptAside;
      EXPECT_EQ(ReadFile(file), original);
    }
  }
  EXPECT_EQ(keptAside, 1);
}

// Both damaged files are moved aside from the same path, so the second needs a name of its own or
// the first would be overwritten.
TEST_F(PreferencesTest, SecondDamagedFileDoesNotReplaceTheFirstKeptAside) {
  WriteFile(File(), "first");
  EXPECT_FALSE(Preferences::HasKey("a"));
  Reload();
  WriteFile(File(), "second");
  EXPECT_FALSE(Preferences::HasKey("a"));

  std::vector<std::string> kept;
  for (const fs::path& file : FilesIn(folder_)) kept.push_back(ReadFile(file));
  // Directory order is unspecified, so sorting makes the comparison stable.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first", "second"}));
}

// The planted temporary file is complete, valid JSON, yet its values must not be taken over: only
// the real file counts. Loading also removes the leftover.
TEST_F(PreferencesTest, UnfinishedWriteFromACrashLeavesTheOldValues) {
  Preferences::SetInt("a", 1);
  WriteFile(AtomicFile::TemporaryPathFor(File()), R"({"a": 2, "b": 3})");

  Reload();
  EXPECT_EQ(Preferences::GetInt("a"), 1);
  EXPECT_FALSE(Preferences::HasKey("b"));
  EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPathFor(File())));
  EXPECT_TRUE(sink_->Lines(LogLevel::Warning).empty());
}

TEST_F(PreferencesTest, FailedWriteKeepsTheValueForThisRunAndWarns) {
  // A regular file in the path makes creating the folder fail even for root, which permission bits
  // would not.
  WriteFile(folder_ / "blocker", "a file where a folder should be");
  const fs::path unusable = folder_ / "blocker" / "solvey";
  Preferences::SetDirectory(unusable);

  Preferences::SetInt("a", 4);
  EXPECT_EQ(Preferences::GetInt("a"), 4);
  const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find((unusable / "preferences.json").string()), std::string::npos) << warnings[0];
}

// The bytes 0xff and 0xfe never occur in UTF-8. The key is refused even in memory, unlike a value
// whose write failed, so it can't spoil later writes of the whole store.
TEST_F(PreferencesTest, KeyThatIsNotUtf8TextIsRefusedAndTheRestIsStillStored) {
  Preferences::SetInt("kept", 1);
  Preferences::SetInt("\xff\xfe", 2);
  EXPECT_FALSE(Preferences::HasKey("\xff\xfe"));
  EXPECT_EQ(sink_->Lines(LogLevel::Warning).size(), 1u);
  Preferences::SetInt("later", 3);
  Reload();
  EXPECT_EQ(Preferences::GetInt("kept"), 1);
  EXPECT_EQ(Preferences::GetInt("later"), 3);
  EXPECT_EQ(sink_->Lines(LogLevel::Warning).size(), 1u);
}

// An absolute XDG_CONFIG_HOME wins; when it is unset, empty or relative, .config under HOME is
// used.
TEST(PreferencesDirectoryTest, DefaultFollowsTheXdgRules) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/config", "/home/u", "/xdg/config/solvey"},
      {nullptr, "/home/u", "/home/u/.config/solvey"},
      {"", "/home/u", "/home/u/.config/solvey"},
      {"relative/config", "/home/u", "/home/u/.config/solvey"},
  };
  // The values are copied into strings because setenv may invalidate what getenv returned.
  // Afterwards the pointers serve only as a sign of whether a variable was set.
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const char* savedHome = std::getenv("HOME");
  const std::string xdgBefore = savedXdg ? savedXdg : "";
  const std::string homeBefore = savedHome ? savedHome : "";

  Preferences::SetDirectory({});
  for (const Case& c : cases) {
    if (c.xdg) {
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    } else {
      ::unsetenv("XDG_CONFIG_HOME");
    }
    ::setenv("HOME", c.home, 1);
    // The directory isn't set again inside the loop, so each new environment must be picked up by
    // the call itself.
    EXPECT_EQ(Preferences::Directory(), fs::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    EXPECT_EQ(Preferences::FilePath(), fs::path(c.expected) / "preferences.json");
  }
  // An explicit directory is used exactly as given, with no folder appended.
  Preferences::SetDirectory("/elsewhere");
  EXPECT_EQ(Preferences::Directory(), fs::path("/elsewhere"));
  Preferences::SetDirectory({});

  if (savedXdg) {
    ::setenv("XDG_CONFIG_HOME", xdgBefore.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
  ::setenv("HOME", homeBefore.c_str(), 1);
}

// Watches the log as the preferences fixture does, but leaves the preference directory alone,
// since these tests call the writer directly.
class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTemporaryFolder();
    Log::AddSink(sink_);
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::shared_ptr<CaptureLogSink> sink_ = std::make_shared<CaptureLogSink>();
};

TEST_F(AtomicFileTest, ReplacesContentsAndLeavesNoTemporaryFile) {
  // Neither parent folder exists yet, so the first write has to create both.
  const fs::path target = folder_ / "new" / "folder" / "data.json";
  ASSERT_TRUE(AtomicFile::Write(target, "old"));
  // The length is given because a string built from the bare literal would stop at the zero byte:
  // 3 + 1 + 5 = 9.
  ASSERT_TRUE(AtomicFile::Write(target, std::string("new\0bytes", 9)));
  EXPECT_EQ(ReadFile(target), std::string("new\0bytes", 9));
  EXPECT_EQ(AtomicFile::TemporaryPathFor(target), folder_ / "new" / "folder" / "data.json.tmp");
  EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPathFor(target)));
  EXPECT_TRUE(sink_->Entries().empty());
}

TEST_F(AtomicFileTest, FailedReplaceLeavesTheTargetUntouched) {
  // A folder that holds a file cannot be renamed over, so the write fails at its last step.
  const fs::path target = folder_ / "target";
  fs::create_directory(target);
  WriteFile(target / "inside", "kept");

  EXPECT_FALSE(AtomicFile::Write(target, "replacement"));
  EXPECT_EQ(ReadFile(target / "inside"), "kept");
  // A failed write must clean up its temporary file as well as return false.
  EXPECT_FALSE(fs::exists(AtomicFile::TemporaryPathFor(target)));
  const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(target.string()), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace Engine
