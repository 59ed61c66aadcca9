#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Platform {

// Turns a gyroscope's rates into the attitude a phone reports: the rotation from where the device was
// when integration started. Rates come in SDL's device axes (x right, y up, z out of the screen,
// right-handed, radians per second, counter-clockwise positive); the attitude is in the engine's
// left-handed space, where z points into the screen. A plain value.
class GyroIntegrator {
 public:
  // Turns by the rates held for `seconds`, about the device's own axes. Readings that are not finite,
  // and steps that are not positive, are ignored: a sensor glitch must not spoil the attitude.
  void Step(Engine::Vector3 radiansPerSecond, double seconds);
  void Reset() { attitude_ = Engine::Quaternion::Identity; }
  Engine::Quaternion Attitude() const { return attitude_; }

 private:
  Engine::Quaternion attitude_;
};

}  // namespace Platform
