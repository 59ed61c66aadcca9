#pragma once

#include <optional>
#include <utility>

#include "engine/core/DeviceOrientation.h"

namespace Platform {

// The keys that turn the simulated device while Ctrl is held.
enum class TurnKey { Up, Down, Left, Right, PageUp, PageDown };

// How the desktop stands in for a phone's orientation sensor and its auto-rotating screen: a window
// taller than wide (or square) is held upright, a wider one in landscape left. A turn chosen by key or
// command line turns the screen with it (the backends give the window the size TurnedScreen says) and
// holds while the window's shape fits it: a landscape turn on a wide window, an upright one on a tall or
// square one, face up or down on any. Once the window takes a shape that does not fit (resized by
// hand), its shape decides again. A plain value; the backends push it to Engine::Input.
class DeviceOrientationSimulator {
 public:
  // A size equal to the previous one changes nothing (window systems repeat sizes).
  void SetWindowSize(int width, int height);
  void Choose(Engine::DeviceOrientation orientation);
  Engine::DeviceOrientation Current() const;

  static Engine::DeviceOrientation ForWindowShape(int width, int height);
  static Engine::DeviceOrientation ForTurnKey(TurnKey key);
  static bool FitsWindowShape(Engine::DeviceOrientation orientation, int width, int height);
  // The screen of width x height as a device held so shows it: its sides swapped when the orientation
  // does not fit its shape, else as it is.
  static std::pair<int, int> TurnedScreen(Engine::DeviceOrientation orientation, int width, int height);

 private:
  int width_ = 0;
  int height_ = 0;
  std::optional<Engine::DeviceOrientation> chosen_;
};

}  // namespace Platform
