#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/platform/window/ScopedEnvironment.h"

namespace Testing {

// While it lives, SDL windows open on SDL's off-screen driver, drawn without GL (whose drivers the leak
// checker cannot name once unloaded).
class OffscreenSdl {
 public:
  // A key as the window system would report it, queued for the window's next PumpEvents.
  static void PushKey(SDL_Keycode key, Uint16 modifiers, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
  }

 private:
  ScopedEnvironment display_{"DISPLAY", std::getenv("DISPLAY") ? std::getenv("DISPLAY") : ":offscreen"};
  ScopedEnvironment driver_{"SDL_VIDEODRIVER", "offscreen"};
  ScopedEnvironment renderer_{"SDL_RENDER_DRIVER", "software"};
  ScopedEnvironment framebuffer_{"SDL_FRAMEBUFFER_ACCELERATION", "0"};
  // Keeping the screen awake would open the session bus, which SDL holds until the process ends.
  ScopedEnvironment screensaver_{"SDL_VIDEO_ALLOW_SCREENSAVER", "1"};
};

}  // namespace Testing
