/*
 * Checks how a simulated device gets its orientation from the shape of the window, from a turn key
 * or from an explicit choice. A chosen orientation wins over the shape until a different window
 * size is reported, and then the shape decides again. Mapping a key is a static call that chooses
 * nothing by itself, so the tests cover it apart from Choose.
 */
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

TEST(DeviceOrientationSimulatorTest, AChosenTurnHoldsUntilTheWindowTakesAnotherSize) {
  DeviceOrientationSimulator simulator;
  simulator.SetWindowSize(540, 960);
  simulator.Choose(DeviceOrientation::FaceUp);
  EXPECT_EQ(simulator.Current(), DeviceOrientation::FaceUp);
  // Window systems repeat the size they already reported; that is no resize.
  simulator.SetWindowSize(540, 960);
  EXPECT_EQ(simulator.Current(), DeviceOrientation::FaceUp);
  simulator.SetWindowSize(960, 540);
  EXPECT_EQ(simulator.Current(), DeviceOrientation::LandscapeLeft);
  simulator.Choose(DeviceOrientation::LandscapeRight);
  // One pixel of height is enough to count as a new size. The shape is still landscape, yet the
  // chosen LandscapeRight gives way to LandscapeLeft, the side a wide window stands for.
  simulator.SetWindowSize(960, 541);
  EXPECT_EQ(simulator.Current(), DeviceOrientation::LandscapeLeft);
}

}  // namespace
}  // namespace Platform
