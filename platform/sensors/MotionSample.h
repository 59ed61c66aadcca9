#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Platform {

// What the device's motion sensors read at one moment: the accelerometer in multiples of gravity, along
// the phone's axes with z out of the screen (upright it reads (0, -1, 0), face up (0, 0, -1)), and the
// gyroscope's attitude in the engine's space. The default is a phone lying still on a table. `time` is
// in seconds; what it counts from is up to the user of the sample.
struct MotionSample {
  double time = 0.0;
  Engine::Vector3 acceleration{0.0f, 0.0f, -1.0f};
  Engine::Quaternion attitude;
};

}  // namespace Platform
