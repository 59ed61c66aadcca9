/*
 * Decides which way the simulated device is held, from two inputs: the last window size and an
 * optional chosen turn. Current returns the choice while there is one and otherwise derives the
 * orientation from the size. SetWindowSize is where a choice is dropped, so a caller that wants to
 * turn the window calls Choose first and resizes afterwards.
 */
#include "platform/window/DeviceOrientationSimulator.h"

namespace Platform {

using Engine::DeviceOrientation;

void DeviceOrientationSimulator::SetWindowSize(int width, int height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  // With Portrait chosen at 540x960, a resize to 960x540 fails 960 <= 540, so the choice goes and
  // Current answers LandscapeLeft.
  if (chosen_ && !FitsWindowShape(*chosen_, width, height)) chosen_.reset();
}

void DeviceOrientationSimulator::Choose(DeviceOrientation orientation) {
  chosen_ = orientation;
}

DeviceOrientation DeviceOrientationSimulator::Current() const {
  return chosen_ ? *chosen_ : ForWindowShape(width_, height_);
}

DeviceOrientation DeviceOrientationSimulator::ForWindowShape(int width, int height) {
  return width > height ? DeviceOrientation::LandscapeLeft : DeviceOrientation::Portrait;
}

DeviceOrientation DeviceOrientationSimulator::ForTurnKey(TurnKey key) {
  switch (key) {
    case TurnKey::Up:
      return DeviceOrientation::Portrait;
    case TurnKey::Down:
      return DeviceOrientation::PortraitUpsideDown;
    case TurnKey::Left:
      return DeviceOrientation::LandscapeLeft;
    case TurnKey::Right:
      return DeviceOrientation::LandscapeRight;
    case TurnKey::PageUp:
      return DeviceOrientation::FaceUp;
    case TurnKey::PageDown:
      return DeviceOrientation::FaceDown;
  }
  // Reached only by a value outside the enumerators; without a default case, compilers can warn
  // when a new TurnKey is not handled.
  return DeviceOrientation::Unknown;
}

bool DeviceOrientationSimulator::FitsWindowShape(DeviceOrientation orientation, int width, int height) {
  switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
      return width <= height;
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      return width > height;
    default:
      // A device lying flat, or held no one knows how, leaves the screen as it is.
      return true;
  }
}

std::pair<int, int> DeviceOrientationSimulator::TurnedScreen(DeviceOrientation orientation, int width,
                                                             int height) {
  if (FitsWindowShape(orientation, width, height)) return {width, height};
  // Portrait asked of a 960x540 screen gives 540x960.
  return {height, width};
}

}  // namespace Platform
