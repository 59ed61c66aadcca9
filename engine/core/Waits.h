#pragma once

#include <functional>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace Engine {

// The things a routine can co_await. Time waits resume on the first frame, after this one, at which
// the time has passed; NextFrame in the next frame's routine phase; EndOfFrame after this frame's paint;
// Until tests its condition at once and then once per frame.
struct WaitAwaitable {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const {
    RoutineState& s = *h.promise().state;
    s.wait = kind;
    s.issuedFrame = Time::FrameCount();
    const double now =
        kind == WaitKind::RealSeconds ? Time::UnscaledSinceStartAsDouble() : Time::SinceStartAsDouble();
    s.resumeAt = now + seconds;
  }
  void await_resume() const noexcept {}
};

struct UntilAwaitable {
  std::function<bool()> condition;
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h) {
    RoutineState& s = *h.promise().state;
    s.wait = WaitKind::Until;
    s.issuedFrame = Time::FrameCount();
    s.until = std::move(condition);
  }
  void await_resume() const noexcept {}
};

struct EndOfFrameAwaitable {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Scaled time: slows down and stops with the time scale.
inline WaitAwaitable Wait(float seconds) {
  return {WaitKind::Seconds, seconds};
}
// Unscaled time: unaffected by the time scale.
inline WaitAwaitable WaitRealtime(float seconds) {
  return {WaitKind::RealSeconds, seconds};
}
inline WaitAwaitable NextFrame() {
  return {WaitKind::NextFrame, 0.0};
}
inline EndOfFrameAwaitable EndOfFrame() {
  return {};
}
inline UntilAwaitable Until(std::function<bool()> condition) {
  return {std::move(condition)};
}

}  // namespace Engine
