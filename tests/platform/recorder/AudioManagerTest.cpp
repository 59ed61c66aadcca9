/*
 * Runs the audio manager inside a test scene and reads what it recorded from its feed. The tone is
 * driven by engine steps, so its samples can be predicted exactly; the microphone runs in real
 * time on an SDL driver picked by the test, so that test has to wait for sound. SDL's audio is
 * shared by the whole process, which is why the microphone tests skip when it is already running
 * and why the last one checks when it is released.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "platform/recorder/AudioManager.h"
#include "tests/platform/recorder/FragmentFixture.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/SdlAudioDriver.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Testing::SdlAudioDriver;

TEST(AudioManagerTest, TheToneFillsExactlyTheEngineTimeThatPassed) {
  Testing::TestScene scene;
  AudioManager& audio = scene.Create("Audio").AddComponent<AudioManager>();
  audio.SetInput(AudioInput::Tone);
  audio.SetChannelCount(2);
  ASSERT_TRUE(audio.StartRunning());
  scene.Step(30);
  // 30 steps give 48,000 frames, one second at 48 kHz, so each step adds 1,600. Available counts
  // frames, while the buffer below needs two samples for each.
  ASSERT_EQ(audio.Feed()->Available(), 48'000u);
  std::vector<float> samples(2 * 48'000);
  audio.Feed()->Take(samples, 0);
  for (const std::size_t frame : {std::size_t{0}, std::size_t{1}, std::size_t{12'345}, std::size_t{47'999}}) {
    // The sine starts at phase zero: frame 0 is 0 and frame 1 about 0.0144. The late frames would
    // show a phase that drifts or restarts between steps.
    const double expected =
        0.25 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(frame) / 48'000.0);
    EXPECT_NEAR(samples[2 * frame], expected, 1e-6) << frame;
    EXPECT_EQ(samples[2 * frame + 1], samples[2 * frame]) << frame;
  }
  EXPECT_EQ(scene.Log().Count("[AudioManager] Recording from the tone at 48000 Hz, 2 channel(s)"), 1);

  audio.Stop();
  // The Take above emptied the feed, so anything found after these steps would have been added
  // after the stop.
  scene.Step(10);
  EXPECT_FALSE(audio.IsRunning());
  EXPECT_EQ(audio.Feed()->Available(), 0u);
}

TEST(AudioManagerTest, AMicrophoneThatCannotBeHadIsLoggedAndTheManagerStaysStopped) {
  if (SdlAudioDriver::Taken()) GTEST_SKIP() << "SDL's audio already runs in this process";
  Testing::TestScene scene;
  SdlAudioDriver driver("no-such-driver");
  AudioManager& audio = scene.Create("Audio").AddComponent<AudioManager>();
  EXPECT_FALSE(audio.StartRunning());
  EXPECT_FALSE(audio.IsRunning());
  const std::vector<std::string> warnings = scene.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  // rfind with position 0 tests for a prefix; the reason after the last colon is left open.
  EXPECT_EQ(warnings[0].rfind(
                "[AudioManager] No sound from the Microphone, recordings get silence: no sound system: ", 0),
            0u)
      << warnings[0];
}

// SDL's disk driver captures from a file as a microphone would, in real time.
TEST(AudioManagerTest, TheMicrophoneDeliversWhatTheCaptureDeviceHears) {
  if (SdlAudioDriver::Taken()) GTEST_SKIP() << "SDL's audio already runs in this process";
  Testing::TestScene scene;
  TestFolder folder("microphone");
  std::filesystem::create_directories(folder.Path());
  std::vector<float> heard(48'000);
  for (std::size_t i = 0; i < heard.size(); ++i) heard[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  const std::filesystem::path input = folder.Path() / "heard.raw";
  // Raw floats without a header, one second of a single channel.
  WriteBytes(input, std::string(reinterpret_cast<const char*>(heard.data()), heard.size() * sizeof(float)));
  // The driver and its input file must both be set before StartRunning opens the device.
  SdlAudioDriver driver("disk");
  ::setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);

  AudioManager& audio = scene.Create("Audio").AddComponent<AudioManager>();
  // A second run reopens the device on the sound system the first one connected.
  for (int run = 0; run < 2; ++run) {
    ASSERT_TRUE(audio.StartRunning()) << run;
    // Waits for 4,800 frames, a tenth of a second, and gives up after 3,000 sleeps so that a
    // silent device fails the test instead of hanging it.
    for (int i = 0; i < 3000 && audio.Feed()->Available() < 4800; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    audio.Stop();
    ASSERT_GE(audio.Feed()->Available(), 4800u) << run;
    std::vector<float> samples(4800);
    EXPECT_EQ(audio.Feed()->Take(samples, 0), 4800u);
    // Each run must hear the file from its beginning, so sound left from the first run would show
    // up here.
    for (std::size_t i = 0; i < samples.size(); i += 97) EXPECT_NEAR(samples[i], heard[i], 1e-6) << i;
    EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL's audio stays up between runs";
  }
  EXPECT_EQ(
      scene.Log().Count("[AudioManager] Recording from the microphone (disk) at 48000 Hz, 1 channel(s)"), 2);
  Engine::DestroyImmediate(audio);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "the manager hands SDL's audio back when it goes";
}

}  // namespace
}  // namespace Platform
