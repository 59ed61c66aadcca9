#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/player/MediaPlayer.h"
#include "tests/platform/player/PlayerRig.h"
#include "tests/support/SdlAudioDriver.h"

namespace Platform {
namespace {

struct SoundSystem {
  const char* name;
  const char* driver;
  bool plays;  // SDL opens a device on it
};

class MediaPlayerSoundTest : public ::testing::TestWithParam<SoundSystem> {};

// The picture keeps the engine's time whether the sound plays on a device (SDL's dummy one here) or
// there is none to be had; a machine without sound says so once, and SDL's audio is handed back when
// the media closes.
TEST_P(MediaPlayerSoundTest, ThePictureKeepsItsTimeWithOrWithoutASoundDevice) {
  if (Testing::SdlAudioDriver::Taken()) GTEST_SKIP() << "SDL's audio already runs in this process";
  Testing::SdlAudioDriver driver(GetParam().driver);
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  rig.player->SetAudioOutputEnabled(true);
  for (int open = 0; open < 2; ++open) {
    SCOPED_TRACE(open);
    rig.events.clear();
    ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO) != 0, GetParam().plays);
    for (int update = 0; update <= 90; ++update) {
      rig.scene.Step();
      ASSERT_EQ(rig.ShownNumber(), std::min(update, 89)) << update;
      ASSERT_EQ(rig.Count(MediaPlayerEventType::FinishedPlaying), update == 90 ? 1 : 0) << update;
    }
  }
  int noSound = 0;
  for (const std::string& line : rig.scene.Log().Lines(Engine::LogLevel::Info)) {
    noSound += line.starts_with("[MediaPlayer] Videos play without sound: ") ? 1 : 0;
  }
  EXPECT_EQ(noSound, GetParam().plays ? 0 : 1);
  EXPECT_TRUE(rig.scene.Log().Lines(Engine::LogLevel::Warning).empty());
  rig.player->CloseMedia();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

INSTANTIATE_TEST_SUITE_P(Systems, MediaPlayerSoundTest,
                         ::testing::Values(SoundSystem{"Dummy", "dummy", true},
                                           SoundSystem{"NoSoundSystem", "no-such-driver", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
