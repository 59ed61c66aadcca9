#pragma once

namespace Framework {

// Settings shared by the smooth-damp interpolators: values that follow a target with a critically
// damped spring, one step each time they are read. Plain objects, main thread only.
class SDInterpolatorBase {
 public:
  SDInterpolatorBase(float smoothTime, float maxSpeed, bool unscaledTime);
  virtual ~SDInterpolatorBase() = default;

  // Roughly the time, in seconds, to reach the target.
  float smoothTime;
  // Units per second; positive infinity for no limit.
  float maxSpeed;
  // Step with the frame's real time rather than the game's scaled time.
  bool unscaledTime;

 protected:
  // The duration of the last frame, real or scaled as unscaledTime asks.
  float DeltaTime() const;
};

}  // namespace Framework
