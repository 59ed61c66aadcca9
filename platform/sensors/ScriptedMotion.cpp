#include "platform/sensors/ScriptedMotion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace Platform {

void ScriptedMotion::Play(std::vector<MotionSample> samples) {
  // Samples come from scenario files: one without a usable time could never be ordered or reached.
  const auto unusable = std::erase_if(samples, [](const MotionSample& s) { return !std::isfinite(s.time); });
  if (unusable > 0) {
    Engine::Log::Warning("[ScriptedMotion] Skipped " + std::to_string(unusable) +
                         " samples without a finite time");
  }
  // A scenario file may list them in any order; equal times keep the order given.
  std::stable_sort(samples.begin(), samples.end(),
                   [](const MotionSample& a, const MotionSample& b) { return a.time < b.time; });
  samples_ = std::move(samples);
  next_ = 0;
  start_ = Engine::Time::UnscaledSinceStartAsDouble();
}

void ScriptedMotion::Apply() {
  const double elapsed = Engine::Time::UnscaledSinceStartAsDouble() - start_;
  const MotionSample* reached = nullptr;
  // Frame times are sums of frame durations: a sample due with the 30th frame must not slip to the 31st.
  while (next_ < samples_.size() && samples_[next_].time <= elapsed + Engine::kTimeTolerance) {
    reached = &samples_[next_++];
  }
  if (!reached) return;
  Engine::Input::SetAcceleration(reached->acceleration);
  Engine::Input::SetGyroAttitude(reached->attitude);
}

}  // namespace Platform
