#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "engine/core/Input.h"
#include "platform/window/SdlWindow.h"
#include "tests/platform/window/OffscreenSdl.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Engine::Input;
using ::Testing::OffscreenSdl;

// The real window on SDL's off-screen driver: keys go through SDL's event queue, the window's key handling
// and its sensor reading into Input, where the app's detector reads them.
TEST(SdlWindowMotionTest, SimulatedMovementKeysReachTheShakeDetector) {
  struct KeyCase {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    bool gyroscope;
    bool shaken;
  };
  for (const KeyCase& c : std::vector<KeyCase>{
           {"Ctrl+S shakes the device", SDLK_s, KMOD_LCTRL, false, true},
           {"Ctrl+T tilts it past the gyroscope's threshold", SDLK_t, KMOD_RCTRL, true, true},
           {"a tilt keeps the felt gravity at one g", SDLK_t, KMOD_LCTRL, false, false},
           {"S alone is a key of the phone", SDLK_s, KMOD_NONE, false, false},
       }) {
    SCOPED_TRACE(c.name);
    const OffscreenSdl offscreen;
    Testing::TestScene test;
    Input::Reset();
    const std::unique_ptr<SdlWindow> window = SdlWindow::Open(540, 960);
    if (!window) GTEST_SKIP() << "SDL's off-screen video driver is not available";
    auto& detector = test.Create("Shake Detector").AddComponent<Vantori::Common::DeviceShakeDetector>();
    detector.SetEnableGyroscope(c.gyroscope);
    const auto runFrames = [&](int frames) {
      for (int i = 0; i < frames; ++i) {
        window->PumpEvents();
        test.Step();
      }
    };

    runFrames(60);
    detector.StartTrackingDeviceShakes();
    runFrames(45);
    ASSERT_FALSE(detector.HasDeviceShaken());
    OffscreenSdl::PushKey(c.key, c.modifiers, true);
    runFrames(1);
    // A gesture of the simulated device is not a key the phone sees.
    EXPECT_EQ(Input::GetKey(static_cast<Engine::KeyCode>(c.key)), c.modifiers == KMOD_NONE);
    OffscreenSdl::PushKey(c.key, c.modifiers, false);
    runFrames(45);
    EXPECT_EQ(detector.HasDeviceShaken(), c.shaken);
    EXPECT_FALSE(Input::GetKey(static_cast<Engine::KeyCode>(c.key)));
    Input::Reset();
  }
}

}  // namespace
}  // namespace Platform
