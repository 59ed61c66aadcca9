#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "engine/core/Input.h"
#include "platform/window/SdlWindow.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Engine::Input;

// Sets an environment variable for the life of the object and puts the old value back after.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value, 1);
  }
  ~ScopedEnvironment() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

void PushKey(SDL_Keycode key, Uint16 modifiers, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.mod = modifiers;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

// The real window on SDL's off-screen driver, drawn without GL (whose drivers the leak checker cannot
// name once unloaded): keys go through SDL's event queue, the window's key handling and its sensor
// reading into Input, where the app's detector reads them.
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
    const ScopedEnvironment display("DISPLAY",
                                    std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":offscreen");
    const ScopedEnvironment driver("SDL_VIDEODRIVER", "offscreen");
    const ScopedEnvironment renderer("SDL_RENDER_DRIVER", "software");
    const ScopedEnvironment framebuffer("SDL_FRAMEBUFFER_ACCELERATION", "0");
    // Keeping the screen awake would open the session bus, which SDL holds until the process ends.
    const ScopedEnvironment screensaver("SDL_VIDEO_ALLOW_SCREENSAVER", "1");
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
    PushKey(c.key, c.modifiers, true);
    runFrames(1);
    // A gesture of the simulated device is not a key the phone sees.
    EXPECT_EQ(Input::GetKey(static_cast<Engine::KeyCode>(c.key)), c.modifiers == KMOD_NONE);
    PushKey(c.key, c.modifiers, false);
    runFrames(45);
    EXPECT_EQ(detector.HasDeviceShaken(), c.shaken);
    EXPECT_FALSE(Input::GetKey(static_cast<Engine::KeyCode>(c.key)));
    Input::Reset();
  }
}

}  // namespace
}  // namespace Platform
