/*
 * Checks that a microphone which fails to open is reported as a refused permission, and that a
 * missing audio driver is not. Each case starts from reset permissions and a fresh log, selects an
 * SDL audio driver, and tries to start the source. The outcome is then read from the error, the
 * permission state and the log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "platform/permissions/Permissions.h"
#include "platform/recorder/AudioFeed.h"
#include "platform/recorder/SdlMicrophoneSource.h"
#include "tests/support/SdlAudioDriver.h"

namespace Platform {
namespace {

using Testing::SdlAudioDriver;

const char* const kMicrophone = "android.permission.RECORD_AUDIO";

// SDL's disk driver always has its one capture device; with no file to read it will not open, as a
// microphone refused to the user will not.
TEST(SdlMicrophoneSourceTest, ACaptureDeviceThatWillNotOpenCountsAsARefusedMicrophonePermission) {
  struct Case {
    const char* driver;
    bool refused;
  };
  if (SdlAudioDriver::Taken()) GTEST_SKIP() << "SDL's audio already runs in this process";
  const char* const inputVariable = "SDL_DISKAUDIOFILEIN";
  const char* const savedInput = std::getenv(inputVariable);
  // The value is copied before the loop calls setenv, which may invalidate the pointer from
  // getenv.
  const std::optional<std::string> saved = savedInput ? std::optional<std::string>(savedInput) : std::nullopt;
  // With "disk" a device exists but will not open, so the permission turns refused and one line is
  // logged. With "no-such-driver" starting fails too, but the permission stays granted and that
  // line is absent.
  for (const Case& c : {Case{"disk", true}, Case{"no-such-driver", false}}) {
    SCOPED_TRACE(c.driver);
    Permissions::Reset();
    auto log = std::make_shared<Engine::CaptureLogSink>();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log);
    SdlAudioDriver driver(c.driver);
    const std::filesystem::path missing = std::filesystem::temp_directory_path() / "solvey-no-such-input.raw";
    // A file left at this path would let the disk driver open its device.
    std::filesystem::remove(missing);
    ::setenv(inputVariable, missing.c_str(), 1);
    auto feed = std::make_shared<AudioFeed>();
    feed->SetFormat(48'000, 1);
    std::string error;
    {
      SdlMicrophoneSource source;
      EXPECT_FALSE(source.Start(feed, &error));
    }
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kMicrophone), !c.refused) << error;
    EXPECT_EQ(
        log->Count("Permissions: the device behind \"android.permission.RECORD_AUDIO\" cannot be opened; it "
                   "counts as refused"),
        c.refused ? 1 : 0);
    Engine::Log::ResetSinks();
  }
  if (saved) {
    ::setenv(inputVariable, saved->c_str(), 1);
  } else {
    ::unsetenv(inputVariable);
  }
  Permissions::Reset();
}

}  // namespace
}  // namespace Platform
