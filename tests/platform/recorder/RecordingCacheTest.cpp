/*
 * Checks how the recording cache names, locks and places files, against real files in a test
 * folder. A fragment is created under a name derived from the time and comes back with its lock
 * held; a finished take is later moved to a name that is still free. The last two tests cover
 * where the cache lives, which depends on environment variables, and how much room is left there.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "platform/recorder/RecordingCache.h"
#include "tests/platform/recorder/FragmentFixture.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

TEST(RecordingCacheTest, NewFragmentsAreNamedByTheUtcTimeAndNeverTakeAUsedName) {
  TestFolder folder("cache-names");
  // 2024-02-29 23:59:58 UTC.
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1709251198));
  // The locks are declared separately because each must stay held while the next fragment is
  // created and until the checks below have run.
  FileLock first;
  FileLock second;
  FileLock third;
  std::string error;
  EXPECT_EQ(RecordingCache::CreateFragment(folder.Path(), when, first, &error),
            folder.Path() / "Solvey_20240229_235958.partial.mp4")
      << error;
  EXPECT_EQ(RecordingCache::CreateFragment(folder.Path(), when, second, &error),
            folder.Path() / "Solvey_20240229_235958_1.partial.mp4");
  // A finished file uses up its number just as a fragment does: with _2.mp4 present, the third
  // fragment becomes _3, so finishing it later cannot collide.
  WriteBytes(folder.Path() / "Solvey_20240229_235958_2.mp4", "finished earlier");
  EXPECT_EQ(RecordingCache::CreateFragment(folder.Path(), when, third, &error),
            folder.Path() / "Solvey_20240229_235958_3.partial.mp4");
  EXPECT_TRUE(first.Held() && second.Held() && third.Held());
  FileLock other;
  // A second lock object is refused even within the same process that holds the first.
  EXPECT_FALSE(other.TryLock(folder.Path() / "Solvey_20240229_235958.partial.mp4"));
  EXPECT_EQ(RecordingCache::Fragments(folder.Path()).size(), 3u);
  EXPECT_EQ(RecordingCache::TakeName(folder.Path() / "Solvey_20240229_235958_1.partial.mp4"),
            "Solvey_20240229_235958_1");
}

TEST(RecordingCacheTest, PlacingAFinishedTakeNeverReplacesAFile) {
  TestFolder folder("cache-place");
  std::filesystem::create_directories(folder.Path());
  WriteBytes(folder.Path() / "Take.mp4", "the first take");
  WriteBytes(folder.Path() / "Take_1.mp4", "the second take");
  WriteBytes(folder.Path() / "new", "the third take");
  std::string error;
  EXPECT_EQ(RecordingCache::Place(folder.Path() / "new", "Take", &error), folder.Path() / "Take_2.mp4")
      << error;
  EXPECT_EQ(ReadBytes(folder.Path() / "Take.mp4"), "the first take");
  EXPECT_EQ(ReadBytes(folder.Path() / "Take_1.mp4"), "the second take");
  EXPECT_EQ(ReadBytes(folder.Path() / "Take_2.mp4"), "the third take");
  EXPECT_TRUE(RecordingCache::Place(folder.Path() / "gone", "Take", &error).empty());
  EXPECT_NE(error.find("cannot move"), std::string::npos) << error;
}

// Puts an environment variable back as it was.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
    // optional means the variable was unset, which differs from set but empty.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(RecordingCacheTest, TheDefaultFolderFollowsTheXdgCacheHome) {
  {
    ScopedVariable cache("XDG_CACHE_HOME", "/somewhere/cache");
    EXPECT_EQ(RecordingCache::DefaultFolder(), "/somewhere/cache/solvey/recordings");
  }
  // A relative XDG_CACHE_HOME is ignored, so the folder falls back to .cache under HOME.
  ScopedVariable relative("XDG_CACHE_HOME", "relative/cache");
  ScopedVariable home("HOME", "/home/someone");
  EXPECT_EQ(RecordingCache::DefaultFolder(), "/home/someone/.cache/solvey/recordings");
}

TEST(RecordingCacheTest, FreeSpaceIsReadWhereTheFolderWouldBe) {
  TestFolder folder("cache-space");
  // None of these three nested folders is created here, yet a figure is expected.
  const std::optional<std::uintmax_t> free =
      RecordingCache::FreeBytes(folder.Path() / "not" / "made" / "yet");
  ASSERT_TRUE(free.has_value());
  EXPECT_GT(*free, 0u);
}

}  // namespace
}  // namespace Platform
