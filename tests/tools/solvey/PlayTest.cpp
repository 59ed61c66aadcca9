#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/render/ImageLoader.h"
#include "engine/render/Texture2D.h"
#include "tests/platform/player/PlayerRig.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Testing::Quoted;
using Testing::ReadFile;

class PlayTest : public testing::Test {
 protected:
  // `solvey --headless --play` of `video` for `frames` frames; the exit status, with the screenshot in
  // shot.png.
  int Play(const fs::path& video, int frames) {
    const std::string command = Quoted(solvey_) + " --headless --size 160x120 --play " + Quoted(video) +
                                " --frames " + std::to_string(frames) + " --screenshot " + Quoted(Shot()) +
                                " --data-dir " + Quoted(folder_.Path() / "data") + " 2> " + Quoted(Log());
    return std::system(command.c_str());
  }
  // The frame number drawn into the screenshot, which the video fills exactly.
  int ShownNumber() const {
    const std::unique_ptr<Engine::Texture2D> shot = Engine::ImageLoader::Load(Shot());
    EXPECT_TRUE(shot);
    if (!shot) return -1;
    EXPECT_EQ(shot->Width(), 160);
    EXPECT_EQ(shot->Height(), 120);
    return Platform::ReadFrameNumber(shot->Rgba(), shot->Width(), shot->Height());
  }
  fs::path Shot() const { return folder_.Path() / "shot.png"; }
  fs::path Log() const { return folder_.Path() / "log.txt"; }

  Platform::TestFolder folder_{"play"};
  const fs::path solvey_ = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
};

// The video plays full screen on the fixed clock: thirty frames more of the run show the picture one
// second on.
TEST_F(PlayTest, ShowsTheFilePlayingFrameByFrame) {
  const fs::path video = Platform::WriteNumberedTake(folder_.Path(), "Solvey_Take", 90);
  ASSERT_FALSE(video.empty());
  ASSERT_EQ(Play(video, 20), 0) << ReadFile(Log());
  const int early = ShownNumber();
  ASSERT_EQ(Play(video, 50), 0) << ReadFile(Log());
  const int later = ShownNumber();
  EXPECT_GE(early, 15);
  EXPECT_LE(early, 20);
  EXPECT_EQ(later, early + 30);
}

TEST_F(PlayTest, AFileThatIsNotAVideoEndsTheRunWithAFailure) {
  const fs::path text = folder_.Path() / "notes.mp4";
  fs::create_directories(folder_.Path());
  std::ofstream(text) << "not a video";
  EXPECT_NE(Play(text, 10), 0);
  EXPECT_NE(ReadFile(Log()).find("Cannot open"), std::string::npos) << ReadFile(Log());
  EXPECT_NE(Play(folder_.Path() / "missing.mp4", 10), 0);
}

}  // namespace
