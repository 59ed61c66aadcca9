#pragma once

#include <memory>

#include "engine/core/Clock.h"

namespace Engine {

// Frame times are sums of frame durations: a wait of 2 s at 30 fps must end after exactly 60 frames,
// not one later because the sum came out a hair short.
inline constexpr double kTimeTolerance = 1e-6;

// Frame time of the engine, read on the main thread. Values change once per frame, when the scene
// begins a tick; RealtimeSinceStartup reads the clock live. Times are kept in double precision so that
// long runs do not lose frame accuracy.
class Time {
 public:
  // Replaces the clock and starts time over from zero at the clock's current reading.
  static void SetClock(std::shared_ptr<Clock> clock);
  // Time zero is now; frame count and deltas back to zero, time scale 1.
  static void Reset();
  // Called by the scene at the start of each frame.
  static void BeginFrame();

  static float DeltaTime() { return static_cast<float>(deltaTime_); }
  static float UnscaledDeltaTime() { return static_cast<float>(unscaledDeltaTime_); }
  // Scaled time at the start of this frame, in seconds since start.
  static float SinceStart() { return static_cast<float>(time_); }
  static double SinceStartAsDouble() { return time_; }
  static float UnscaledSinceStart() { return static_cast<float>(unscaledTime_); }
  static double UnscaledSinceStartAsDouble() { return unscaledTime_; }
  static float RealtimeSinceStartup();
  static double RealtimeSinceStartupAsDouble();
  static int FrameCount() { return frameCount_; }
  static float TimeScale() { return timeScale_; }
  static void SetTimeScale(float scale);

 private:
  static inline double deltaTime_ = 0.0;
  static inline double unscaledDeltaTime_ = 0.0;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double start_ = 0.0;
  static inline double lastFrame_ = 0.0;
  static inline int frameCount_ = 0;
  static inline float timeScale_ = 1.0f;
};

}  // namespace Engine
