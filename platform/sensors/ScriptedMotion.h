#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Component.h"
#include "platform/sensors/MotionSample.h"

namespace Platform {

// Plays scripted device motion into Engine::Input for headless runs and tests: in each frame the
// latest sample whose time (seconds of unscaled time since Play) has come is written as the
// accelerometer reading and the gyroscope's attitude; after the last one the device keeps that
// reading. It runs before the app's components in every phase, so they see the frame's sample. Main
// thread only.
class ScriptedMotion : public Engine::Component {
 public:
  static constexpr int ExecutionOrder = -2000;

  // Starts over with these samples from the current frame's time; their order does not matter.
  void Play(std::vector<MotionSample> samples);
  // Samples still to come.
  bool IsPlaying() const { return next_ < samples_.size(); }

 protected:
  void OnFirstFrame() override { Apply(); }
  void OnUpdate() override { Apply(); }

 private:
  void Apply();

  std::vector<MotionSample> samples_;
  std::size_t next_ = 0;
  double start_ = 0.0;
};

}  // namespace Platform
