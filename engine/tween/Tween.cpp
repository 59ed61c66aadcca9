/*
 * Moves one tween from Running to Completed or Killed. The constructor records the frame and both
 * clocks, the setters only store options, and Advance works out progress from the recorded start,
 * so frame times are not added up and no error gathers.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Time.h"

namespace Engine {

Tween::Tween(Object* target, float duration, Starter starter)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(duration),
      startFrame_(Time::FrameCount()),
      startScaled_(Time::SinceStartAsDouble()),
      startUnscaled_(Time::UnscaledSinceStartAsDouble()),
      starter_(std::move(starter)) {}

Tween& Tween::SetDelay(float seconds) {
  delay_ = seconds;
  return *this;
}

Tween& Tween::SetEase(Engine::Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetUnscaledTime(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

void Tween::Kill() {
  if (state_ == State::Running) state_ = State::Killed;
}

bool Tween::Live() const {
  // hasTarget_ tells a tween made without a target, which may run on, from one whose target has
  // since been destroyed.
  return state_ == State::Running && (!hasTarget_ || target_);
}

double Tween::Elapsed() const {
  return unscaled_ ? Time::UnscaledSinceStartAsDouble() - startUnscaled_
                   : Time::SinceStartAsDouble() - startScaled_;
}

// Every callback may kill this tween or destroy its target, so liveness is checked before each one.
void Tween::Advance() {
  if (!Live()) {
    Kill();
    return;
  }
  const double run = Elapsed() - static_cast<double>(delay_);
  if (run + kTimeTolerance < 0.0) return;
  if (!applier_) {
    applier_ = starter_ ? starter_() : Applier();
    if (!Live()) return Kill();
  }
  // With a delay of 0.5 and a duration of 2, an elapsed time of 1.5 gives run = 1 and progress
  // 0.5. A duration of 0 is done at once, so the division is not reached.
  const bool done = run + kTimeTolerance >= static_cast<double>(duration_);
  const float progress = done ? 1.0f : static_cast<float>(run / static_cast<double>(duration_));
  if (applier_) applier_(Evaluate(ease_, progress));
  if (!Live()) return Kill();
  if (onUpdate_) onUpdate_();
  if (!Live()) return Kill();
  if (!done) return;
  // Set before the callback, so a Kill() from inside it changes nothing.
  state_ = State::Completed;
  if (onComplete_) onComplete_();
}

}  // namespace Engine
