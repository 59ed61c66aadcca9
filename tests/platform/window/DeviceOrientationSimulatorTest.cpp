#include <gtest/gtest.h>

#include <vector>

#include "platform/window/DeviceOrientationSimulator.h"

namespace Platform {
namespace {

using Engine::DeviceOrientation;

TEST(DeviceOrientationSimulatorTest, WindowShapeAndTurnKeys) {
  struct ShapeCase {
    int width;
    int height;
    DeviceOrientation expected;
  };
  // The last two rows mark the border: a square window counts as portrait, and a single pixel more
  // in width makes it landscape.
  for (const ShapeCase& c : std::vector<ShapeCase>{{540, 960, DeviceOrientation::Portrait},
                                                   {960, 540, DeviceOrientation::LandscapeLeft},
                                                   {600, 600, DeviceOrientation::Portrait},
                                                   {601, 600, DeviceOrientation::LandscapeLeft}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // A new simulator for each shape keeps the size of the case before from playing a part.
    DeviceOrientationSimulator simulator;
    simulator.SetWindowSize(c.width, c.height);
    EXPECT_EQ(simulator.Current(), c.expected);
  }

  struct KeyCase {
    TurnKey key;
    DeviceOrientation expected;
  };
  for (const KeyCase& c : std::vector<KeyCase>{{TurnKey::Up, DeviceOrientation::Portrait},
                                               {TurnKey::Down, DeviceOrientation::PortraitUpsideDown},
                                               {TurnKey::Left, DeviceOrientation::LandscapeLeft},
                                               {TurnKey::Right, DeviceOrientation::LandscapeRight},
                                               {TurnKey::PageUp, DeviceOrientation::FaceUp},
                                               {TurnKey::PageDown, DeviceOrientation::FaceDown}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    EXPECT_EQ(DeviceOrientationSimulator::ForTurnKey(c.key), c.expected);
  }
}

// A chosen turn turns the screen (the backend gives the window the turned size) and holds there; a
// size given by hand afterwards keeps it while its shape fits the turn, else the shape decides again.
TEST(DeviceOrientationSimulatorTest, AChosenTurnHoldsWhileTheWindowsShapeFitsIt) {
  using enum Engine::DeviceOrientation;
  struct Size {
    int width;
    int height;
  };
  struct TurnCase {
    Size start;
    DeviceOrientation chosen;
    Size turned;
    Size byHand;
    DeviceOrientation afterHand;
  };
  const std::vector<TurnCase> cases = {
      // Of the other family: the screen turns; a size by hand of the turned shape keeps the turn.
      {{540, 960}, LandscapeRight, {960, 540}, {1280, 720}, LandscapeRight},
      {{540, 960}, LandscapeLeft, {960, 540}, {540, 960}, Portrait},
      {{960, 540}, Portrait, {540, 960}, {960, 540}, LandscapeLeft},
      {{960, 540}, PortraitUpsideDown, {540, 960}, {600, 600}, PortraitUpsideDown},
      // Of the same family: the screen stays.
      {{960, 540}, LandscapeRight, {960, 540}, {541, 540}, LandscapeRight},
      {{540, 960}, Portrait, {540, 960}, {960, 540}, LandscapeLeft},
      // Lying flat, or held no one knows how: the screen stays, any shape fits.
      {{540, 960}, FaceUp, {540, 960}, {960, 540}, FaceUp},
      {{960, 540}, FaceDown, {960, 540}, {540, 960}, FaceDown},
      {{540, 960}, Unknown, {540, 960}, {960, 540}, Unknown},
      // A square turned is the same square: its size repeated is no resize, so the turn holds till then.
      {{600, 600}, LandscapeLeft, {600, 600}, {600, 601}, Portrait},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.width << "x" << c.start.height << " " << EnumName(c.chosen)
                                    << ", then " << c.byHand.width << "x" << c.byHand.height);
    DeviceOrientationSimulator simulator;
    simulator.SetWindowSize(c.start.width, c.start.height);
    simulator.Choose(c.chosen);
    EXPECT_EQ(simulator.Current(), c.chosen);
    const auto [width, height] =
        DeviceOrientationSimulator::TurnedScreen(c.chosen, c.start.width, c.start.height);
    EXPECT_EQ(width, c.turned.width);
    EXPECT_EQ(height, c.turned.height);
    simulator.SetWindowSize(width, height);
    EXPECT_EQ(simulator.Current(), c.chosen);
    simulator.SetWindowSize(c.byHand.width, c.byHand.height);
    EXPECT_EQ(simulator.Current(), c.afterHand);
  }
}

}  // namespace
}  // namespace Platform
