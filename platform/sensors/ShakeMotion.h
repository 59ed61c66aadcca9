#pragma once

#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "platform/sensors/MotionSample.h"

namespace Platform {

// How a phone shaken by hand reads on its accelerometer: for half a second the reading swings along
// gravity by up to one g, twice each way, and then rests again. Strong enough that the app's shake
// detector notices it at any frame rate; the simulated device and scripted runs both shake this way.
class ShakeMotion {
 public:
  static constexpr double kDuration = 0.5;
  static constexpr double kSwingsPerSecond = 4.0;
  static constexpr float kAmplitude = 1.0f;

  // The reading `elapsed` seconds into a shake of a device that reads `rest` when still; before and
  // after the shake, `rest`.
  static Engine::Vector3 Acceleration(Engine::Vector3 rest, double elapsed);
  // The whole shake as samples every `step` seconds from 0 (kept between a millisecond and a quarter
  // swing), then one at rest at kDuration; the attitude stays as given. For ScriptedMotion::Play.
  static std::vector<MotionSample> Samples(Engine::Vector3 rest, Engine::Quaternion attitude, double step);
};

}  // namespace Platform
