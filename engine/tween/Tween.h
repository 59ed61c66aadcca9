#pragma once

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Engine {

// One running interpolation, made and owned by its scene's Tweens service. Configure it in the same
// statement that starts it; it takes its first step in the next frame. The object is released once
// it has ended: keep a Ref<Tween> (which then reads as null), never the reference. Values are written
// as computed, never rounded. Main thread only.
class Tween : public Object {
 public:
  // Reads the start value(s) when the delay is over and returns what writes an eased progress.
  using Applier = std::function<void(float eased)>;
  using Starter = std::function<Applier()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Seconds to wait before the first step that moves the value.
  Tween& SetDelay(float seconds);
  Tween& SetEase(Ease ease);
  // Runs on real frame time, unaffected by the time scale.
  Tween& SetUnscaledTime(bool unscaled);
  // Called after every step that wrote a value, the last one included.
  Tween& OnUpdate(std::function<void()> callback);
  // Called once, after the step that reached the end value.
  Tween& OnComplete(std::function<void()> callback);

  // Stops where it is: no more steps, no completion callback.
  void Kill();
  // Neither completed nor killed (nor ended by its target's destruction).
  bool IsActive() const { return state_ == State::Running; }

  float Delay() const { return delay_; }
  float Duration() const { return duration_; }
  Engine::Ease GetEase() const { return ease_; }
  bool UnscaledTime() const { return unscaled_; }
  // The object the tween belongs to, or null when it has none or it is gone.
  Object* Target() const { return target_.Get(); }

 private:
  friend class Tweens;
  enum class State { Running, Completed, Killed };

  Tween(Object* target, float duration, Starter starter);
  // One step at the current frame time; ends silently when the target is gone.
  void Advance();
  bool Live() const;
  double Elapsed() const;

  Ref<Object> target_;
  bool hasTarget_;
  float duration_;
  float delay_ = 0.0f;
  Engine::Ease ease_ = Engine::Ease::Unset;
  bool unscaled_ = false;
  State state_ = State::Running;
  int startFrame_;
  double startScaled_;
  double startUnscaled_;
  Starter starter_;
  Applier applier_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};

}  // namespace Engine
