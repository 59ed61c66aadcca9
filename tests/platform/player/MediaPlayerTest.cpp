#include "platform/player/MediaPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/SceneObject.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A finished take opens, as a path and as a file address; what is not a whole video is refused and
// leaves the player without media.
TEST(MediaPlayerTest, OpensAFinishedTakeAndRefusesWhatIsNotAVideo) {
  RecorderRig rig;
  const fs::path take = rig.Record(10);
  ASSERT_FALSE(take.empty());
  std::string bytes;
  {
    std::ifstream in(take, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const fs::path folder = rig.folder.Path();
  WriteBytes(folder / "empty.mp4", "");
  WriteBytes(folder / "text.mp4", "not a video at all, only words");
  // The index is at the front: a cut through the pictures keeps nothing a decoder can show.
  WriteBytes(folder / "truncated.mp4", bytes.substr(0, 200));

  MediaPlayer& player = rig.scene.Create("Player").AddComponent<MediaPlayer>();
  EXPECT_TRUE(player.OpenMedia(take.string(), true));
  EXPECT_EQ(player.MediaPath(), take.string());
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.OpenMedia("file://" + take.string(), false));
  EXPECT_FALSE(player.IsPlaying());

  for (const fs::path& bad : {folder / "missing.mp4", folder / "empty.mp4", folder / "text.mp4",
                              folder / "truncated.mp4", fs::path()}) {
    SCOPED_TRACE(bad.string());
    EXPECT_FALSE(player.OpenMedia(bad.string(), true));
    EXPECT_TRUE(player.MediaPath().empty());
    EXPECT_FALSE(player.IsPlaying());
  }
  EXPECT_EQ(rig.scene.Log().Lines(Engine::LogLevel::Warning).size(), 5u);
}

}  // namespace
}  // namespace Platform
