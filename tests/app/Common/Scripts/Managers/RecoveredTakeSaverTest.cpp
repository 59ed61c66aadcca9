#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/RecoveredTakeSaver.h"
#include "platform/recorder/RecordingCache.h"
#include "tests/app/Common/Scripts/Managers/RecordingMediaFolder.h"
#include "tests/platform/recorder/FragmentFixture.h"

namespace RecordingTesting {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCutOff = "Solvey_20261223_031500";
// Recovered by the run before, whose save failed.
constexpr const char* kEarlier = "Solvey_20261222_120000_recovered.mp4";

// A crash cut a take off (its fragment is in the cache) after the run before it had recovered one that
// it could not save; the recorder recovers the fragment at its first frame.
class RecoveredTakeSaverTest : public RecordingMediaFolder {
 protected:
  void PrepareCache(const fs::path& folder) override {
    fs::create_directories(folder);
    Platform::WriteFragment(folder / (std::string(kCutOff) + ".partial.mp4"),
                            45);  // dropped: as a crash left it
    WriteFile(folder / kEarlier, "the earlier take");
  }

  fs::path Cache(const std::string& name) { return Rig().folder.Path() / name; }

  // Added once the recorder has recovered: the saver finds the recovery done.
  void AddSaver() {
    ASSERT_TRUE(Rig().Settle([&] { return Rig().recorder->RecoverTakes().IsDone(); }));
    ASSERT_TRUE(fs::exists(Cache(std::string(kCutOff) + "_recovered.mp4")));
    Rig().recordingObject->AddComponent<Vantori::Common::RecoveredTakeSaver>();
  }

  std::vector<std::string> SaverLines(Engine::LogLevel level) {
    std::vector<std::string> lines;
    for (const std::string& line : Rig().scene.Log().Lines(level)) {
      if (line.starts_with("[RecoveredTakeSaver]")) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(RecoveredTakeSaverTest, EachRecoveredTakeEndsInTheAlbumOnceAndLeavesTheCache) {
  const std::string recovered = std::string(kCutOff) + "_recovered.mp4";
  AddSaver();
  ASSERT_TRUE(Rig().Settle([&] { return !fs::exists(Cache(kEarlier)) && !fs::exists(Cache(recovered)); }));
  Rig().Step(30);

  EXPECT_EQ(AlbumFiles(), (std::vector<fs::path>{Album() / kEarlier, Album() / recovered}));
  EXPECT_EQ(ReadFile(Album() / kEarlier), "the earlier take");
  EXPECT_EQ(Platform::DecodeFrameNumbers(Album() / recovered), Platform::Counting(30));
  EXPECT_EQ(
      SaverLines(Engine::LogLevel::Info),
      (std::vector<std::string>{"[RecoveredTakeSaver] Saved a recording that was interrupted to the album: " +
                                    (Album() / kEarlier).string(),
                                "[RecoveredTakeSaver] Saved a recording that was interrupted to the album: " +
                                    (Album() / recovered).string()}));
  EXPECT_TRUE(Platform::RecordingCache::RecoveredTakes(Rig().folder.Path()).empty());
  EXPECT_TRUE(Rig().scene.Log().Lines(Engine::LogLevel::Warning).empty());
}

TEST_F(RecoveredTakeSaverTest, ATakeTheAlbumCannotTakeStaysInTheCacheWithAWarning) {
  // A file where the album folder should be stops root as well.
  WriteFile(Album(), "not a folder");
  const std::string recovered = std::string(kCutOff) + "_recovered.mp4";
  AddSaver();
  ASSERT_TRUE(Rig().Settle([&] { return SaverLines(Engine::LogLevel::Warning).size() == 2; }));
  Rig().Step(30);

  const auto warning = [&](const std::string& name) {
    return "[RecoveredTakeSaver] Could not save a recording that was interrupted to the album (the album "
           "Vantori did not take it): it stays in " +
           Cache(name).string() + " for the next start";
  };
  EXPECT_EQ(SaverLines(Engine::LogLevel::Warning),
            (std::vector<std::string>{warning(kEarlier), warning(recovered)}));
  EXPECT_TRUE(SaverLines(Engine::LogLevel::Info).empty());
  EXPECT_EQ(ReadFile(Cache(kEarlier)), "the earlier take");
  EXPECT_EQ(Platform::DecodeFrameNumbers(Cache(recovered)), Platform::Counting(30));
}

}  // namespace
}  // namespace RecordingTesting
