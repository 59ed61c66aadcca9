/*
 * Turns readings of one replaceable clock into frame times. BeginFrame measures the step since the
 * last frame, scales it and adds it to the totals, while the realtime getters subtract start_ from
 * a fresh reading.
 */
#include "engine/core/Time.h"

#include <algorithm>

#include "engine/core/SystemClock.h"

namespace Engine {

namespace {

std::shared_ptr<Clock>& CurrentClock() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

void Time::SetClock(std::shared_ptr<Clock> clock) {
  CurrentClock() = std::move(clock);
  // Readings of two clocks do not compare, so start_ and lastFrame_ must be taken again from the
  // new one.
  Reset();
}

void Time::Reset() {
  start_ = lastFrame_ = CurrentClock()->Now();
  deltaTime_ = unscaledDeltaTime_ = time_ = unscaledTime_ = 0.0;
  frameCount_ = 0;
  timeScale_ = 1.0f;
}

void Time::BeginFrame() {
  const double now = CurrentClock()->Now();
  // A clock never runs backwards for the frame loop, whatever its source does.
  unscaledDeltaTime_ = std::max(0.0, now - lastFrame_);
  // Keeps the larger reading: after a step back from 10 to 8, frames have zero length until the
  // clock passes 10 again.
  lastFrame_ = std::max(now, lastFrame_);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  unscaledTime_ += unscaledDeltaTime_;
  time_ += deltaTime_;
  ++frameCount_;
}

float Time::RealtimeSinceStartup() { return static_cast<float>(RealtimeSinceStartupAsDouble()); }

double Time::RealtimeSinceStartupAsDouble() { return CurrentClock()->Now() - start_; }

void Time::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
}

}  // namespace Engine
