/*
 * Checks how a window maps onto the engine's screen, first as arithmetic and then through a live
 * window. Two table-driven tests call static functions of SdlWindow with plain numbers, so they
 * need no video driver. The last one opens a window, feeds it key events through SDL's queue and
 * reads the outcome from Input, Screen and the window's own surface. Input and Screen hold
 * process-wide state, which that test resets when its cases are done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "platform/window/SdlWindow.h"
#include "tests/platform/window/OffscreenSdl.h"

namespace Platform {
namespace {

using Engine::Vector2;

TEST(SdlWindowTest, WindowPointsBecomeScreenPixelsWithYUp) {
  struct PointCase {
    const char* name;
    Vector2 window;
    Vector2 windowSize;
    Vector2 pixelSize;
    Vector2 expected;
  };
  // A point stands for the middle of its window pixel, so half is added before scaling and y is
  // then flipped. At twice the size, (0, 0) gives x = 0.5 * 2 = 1 and y = 960 - 0.5 * 2 = 959.
  const std::vector<PointCase> cases = {
      {"top-left pixel", {0, 0}, {540, 960}, {540, 960}, {0.5f, 959.5f}},
      {"bottom-right pixel", {539, 959}, {540, 960}, {540, 960}, {539.5f, 0.5f}},
      {"touch at the centre", {270, 480}, {540, 960}, {540, 960}, {270.5f, 479.5f}},
      {"drawable twice the window", {0, 0}, {270, 480}, {540, 960}, {1.0f, 959.0f}},
      {"bottom of a scaled window", {269, 479}, {270, 480}, {540, 960}, {539.0f, 1.0f}},
  };
  for (const PointCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Vector2 screen = SdlWindow::PointerToScreen(c.window.x, c.window.y, c.windowSize, c.pixelSize);
    EXPECT_FLOAT_EQ(screen.x, c.expected.x);
    EXPECT_FLOAT_EQ(screen.y, c.expected.y);
  }
}

TEST(SdlWindowTest, ATurnedWindowSwapsItsSidesAndStaysOnItsDisplay) {
  struct PlaceCase {
    const char* name;
    Engine::Rect window;
    Engine::Rect usable;
    Engine::Rect expected;
  };
  // The sides swap about the centre, then the result is fitted to the usable area. In the shrunk
  // case the centre is (580, 270) and 540 x 960 scales by 768 / 960 = 0.8 to 432 x 768; x is 580 -
  // 216 = 364, and y, at 270 - 384 = -114, is pushed to 0.
  const std::vector<PlaceCase> cases = {
      {"turns about its centre", {500, 100, 540, 960}, {0, 0, 1920, 1080}, {290, 310, 960, 540}},
      {"pushed in from the right edge", {1300, 100, 540, 960}, {0, 0, 1920, 1080}, {960, 310, 960, 540}},
      {"pushed down from the top", {0, 0, 960, 540}, {0, 30, 1920, 1050}, {210, 30, 540, 960}},
      {"shrunk to the display's height, its shape kept",
       {100, 0, 960, 540},
       {0, 0, 1024, 768},
       {364, 0, 432, 768}},
      {"a display of no known size fits any window", {0, 0, 540, 960}, {}, {-210, 210, 960, 540}},
  };
  for (const PlaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SdlWindow::TurnedPlacement(c.window, c.usable), c.expected)
        << ToString(SdlWindow::TurnedPlacement(c.window, c.usable), "F1");
  }
}

// The real window on SDL's off-screen driver (a 1024 x 768 display): each turn key turns the device,
// and a turn of the other family turns the window, so the screen and its layout follow.
TEST(SdlWindowTest, TurnKeysTurnTheWindowWithTheDevice) {
  using Engine::DeviceOrientation;
  // Declared before the window so that it is destroyed after it, keeping the driver settings in
  // force for the window's whole life.
  const ::Testing::OffscreenSdl offscreen;
  Engine::Input::Reset();
  // Both 540 x 720 and 720 x 540 fit the 1024 x 768 display, so a turn swaps the sides without
  // shrinking them.
  const std::unique_ptr<SdlWindow> window = SdlWindow::Open(540, 720);
  if (!window) GTEST_SKIP() << "SDL's off-screen video driver is not available";
  struct TurnCase {
    SDL_Keycode key;
    DeviceOrientation orientation;
    int width;
    int height;
  };
  // The order matters, as one window serves all cases: FaceUp and FaceDown expect the size left by
  // the case before them.
  for (const TurnCase& c : std::vector<TurnCase>{{SDLK_LEFT, DeviceOrientation::LandscapeLeft, 720, 540},
                                                 {SDLK_RIGHT, DeviceOrientation::LandscapeRight, 720, 540},
                                                 {SDLK_PAGEUP, DeviceOrientation::FaceUp, 720, 540},
                                                 {SDLK_UP, DeviceOrientation::Portrait, 540, 720},
                                                 {SDLK_DOWN, DeviceOrientation::PortraitUpsideDown, 540, 720},
                                                 {SDLK_PAGEDOWN, DeviceOrientation::FaceDown, 540, 720}}) {
    SCOPED_TRACE(EnumName(c.orientation));
    ::Testing::OffscreenSdl::PushKey(c.key, KMOD_LCTRL, true);
    ::Testing::OffscreenSdl::PushKey(c.key, KMOD_LCTRL, false);
    window->PumpEvents();
    window->PumpEvents();
    EXPECT_EQ(Engine::Input::DeviceOrientation(), c.orientation);
    EXPECT_EQ(Engine::Screen::Width(), c.width);
    EXPECT_EQ(Engine::Screen::Height(), c.height);
    EXPECT_EQ(window->Surface().Width(), c.width);
    EXPECT_EQ(window->Surface().Height(), c.height);
  }
  // Later tests in the same process would otherwise start with the last orientation and screen
  // size.
  Engine::Input::Reset();
  Engine::Screen::Reset();
}

}  // namespace
}  // namespace Platform
