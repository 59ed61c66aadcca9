#pragma once

#include <memory>
#include <span>

#include "engine/core/Vector3.h"
#include "platform/sensors/GyroIntegrator.h"
#include "platform/sensors/MotionSample.h"

namespace Platform {

// The machine's own motion sensors through SDL, where it has them (tablets, convertibles): the
// accelerometer as Engine::Input reads it and an attitude integrated from the gyroscope's turn rates.
// Without an accelerometer the device lies still face up; without a gyroscope it never turns. Main
// thread only; holds SDL's sensor subsystem while it lives.
class SdlMotionSensors {
 public:
  // Never fails: a machine whose sensors cannot be reached has none (the reason is logged).
  SdlMotionSensors();
  ~SdlMotionSensors();
  SdlMotionSensors(const SdlMotionSensors&) = delete;
  SdlMotionSensors& operator=(const SdlMotionSensors&) = delete;

  bool HasAccelerometer() const;
  bool HasGyroscope() const;

  // The reading now. While `gyroRunning`, the attitude turns by the gyroscope's rates held over
  // `seconds` (the time since the previous reading); while not, it is the identity, and a gyroscope
  // switched on again starts over from where the device is then, as a phone's does.
  MotionSample Read(double seconds, bool gyroRunning);

  // An SDL accelerometer reading (m/s², a device at rest reads gravity upwards) as Engine::Input's
  // (multiples of g, a device at rest reads gravity downwards).
  static Engine::Vector3 AccelerationFromSdl(std::span<const float, 3> metresPerSecondSquared);

 private:
  struct Native;

  std::unique_ptr<Native> native_;
  GyroIntegrator gyro_;
  Engine::Vector3 acceleration_{0.0f, 0.0f, -1.0f};
};

}  // namespace Platform
