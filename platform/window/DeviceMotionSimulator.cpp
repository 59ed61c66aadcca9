#include "platform/window/DeviceMotionSimulator.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "platform/sensors/ShakeMotion.h"

namespace Platform {

namespace {

// The accelerometer reads along the phone's axes with z out of the screen; the attitude turns in the
// engine's space, where z points into it.
Engine::Vector3 TurnReading(Engine::Quaternion turn, Engine::Vector3 reading) {
  const Engine::Vector3 turned = turn * Engine::Vector3(reading.x, reading.y, -reading.z);
  return {turned.x, turned.y, -turned.z};
}

}  // namespace

void DeviceMotionSimulator::Shake(double now) {
  shakeStart_ = now;
}

void DeviceMotionSimulator::ToggleTilt(double now) {
  // A press halfway through a tilt turns back from where the device is.
  tiltFrom_ = TiltAt(now);
  tiltTo_ = tiltTo_ == 0.0f ? kTiltDegrees : 0.0f;
  tiltChanged_ = now;
}

float DeviceMotionSimulator::TiltAt(double now) const {
  // A clock started over (a new engine clock) must not count as time the tilt went on.
  const double elapsed = std::max(0.0, now - tiltChanged_);
  return Engine::Mathf::MoveTowards(tiltFrom_, tiltTo_,
                                    static_cast<float>(kTiltDegrees / kTiltSeconds * elapsed));
}

MotionSample DeviceMotionSimulator::Apply(const MotionSample& sensed, double now) const {
  MotionSample moved = sensed;
  // Tilting the top of the screen away from the user turns the device about its own x axis; gravity
  // turns the other way in the device's frame, so the accelerometer feels the tilt too.
  const Engine::Quaternion tilt = Engine::Quaternion::Euler(TiltAt(now), 0.0f, 0.0f);
  const Engine::Quaternion untilt(-tilt.x, -tilt.y, -tilt.z, tilt.w);
  moved.attitude = sensed.attitude * tilt;
  moved.acceleration = ShakeMotion::Acceleration(TurnReading(untilt, sensed.acceleration), now - shakeStart_);
  return moved;
}

}  // namespace Platform
