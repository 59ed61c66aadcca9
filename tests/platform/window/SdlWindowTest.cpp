/*
 * Checks how a pointer position in the window, counted from the top left, becomes a screen pixel
 * with y up, also when the drawable is larger than the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/SdlWindow.h"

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
  // Expected values aim at the middle of a window point: 269 of 270 gives 269.5 * 2 = 539, and 479
  // of 480 gives 960 - 479.5 * 2 = 1.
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

}  // namespace
}  // namespace Platform
