#pragma once

#include <optional>

#include "engine/core/DeviceOrientation.h"

namespace Platform {

// The keys that turn the simulated device while Ctrl is held.
enum class TurnKey { Up, Down, Left, Right, PageUp, PageDown };

// How the desktop stands in for a phone's orientation sensor: a window taller than wide (or square)
// is held upright, a wider one in landscape left; a turn chosen by key or command line overrides the
// shape until the window takes a different size. A plain value; the backends push it to Engine::Input.
class DeviceOrientationSimulator {
 public:
  // A size equal to the previous one keeps a chosen orientation (window systems repeat sizes).
  void SetWindowSize(int width, int height);
  void Choose(Engine::DeviceOrientation orientation);
  Engine::DeviceOrientation Current() const;

  static Engine::DeviceOrientation ForWindowShape(int width, int height);
  static Engine::DeviceOrientation ForTurnKey(TurnKey key);

 private:
  int width_ = 0;
  int height_ = 0;
  std::optional<Engine::DeviceOrientation> chosen_;
};

}  // namespace Platform
