#pragma once

#include <limits>

#include "platform/sensors/MotionSample.h"

namespace Platform {

// How the desktop stands in for a phone being moved, on top of what its sensors read: Ctrl+S shakes
// the device for half a second, Ctrl+T tilts it forward by 20 degrees at a steady pace over a second
// and back on the next press. A plain value; the window applies it to each reading. Times are seconds
// on any steady clock.
class DeviceMotionSimulator {
 public:
  static constexpr float kTiltDegrees = 20.0f;
  static constexpr double kTiltSeconds = 1.0;

  void Shake(double now);
  void ToggleTilt(double now);

  // The reading as the simulated movement changes it at `now`.
  MotionSample Apply(const MotionSample& sensed, double now) const;
  // Degrees the device is tilted forward at `now`.
  float TiltAt(double now) const;

 private:
  double shakeStart_ = -std::numeric_limits<double>::infinity();
  double tiltChanged_ = 0.0;
  float tiltFrom_ = 0.0f;
  float tiltTo_ = 0.0f;
};

}  // namespace Platform
