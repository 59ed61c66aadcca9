/*
 * Steps scalars, angles and vectors towards targets, and wraps, rounds and compares floats. Both
 * forms of smooth damping take their coefficients from MakeSpring and keep nothing between calls
 * but the caller's currentVelocity, so each moving value needs its own. Angle damping becomes the
 * scalar form once DeltaAngle, built on Repeat, has picked the shorter turn.
 */
#include "engine/core/Mathf.h"

#include <algorithm>

namespace Engine::Mathf {

namespace {

// The spring of one smooth-damp step.
struct Spring {
  float smoothTime;
  float omega;
  float decay;
};

Spring MakeSpring(float smoothTime, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  const float s = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / s;
  const float x = omega * deltaTime;
  // The polynomial approximates e^x, so decay stands in for e^-x and stays between 0 and 1 for a
  // non-negative deltaTime.
  return {s, omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

template <class V>
V SmoothDampVector(V current, V target, V& currentVelocity, float smoothTime, float maxSpeed,
                   float deltaTime) {
  const Spring spring = MakeSpring(smoothTime, deltaTime);
  V change = current - target;
  const float maxChange = maxSpeed * spring.smoothTime;
  const float sqrLength = change.SqrMagnitude();
  if (sqrLength > maxChange * maxChange) change = change / std::sqrt(sqrLength) * maxChange;
  const V adjustedTarget = current - change;
  const V temp = (currentVelocity + change * spring.omega) * deltaTime;
  currentVelocity = (currentVelocity - temp * spring.omega) * spring.decay;
  V output = adjustedTarget + (change + temp) * spring.decay;
  // A positive dot product means the output lies beyond the target; stopping there with no
  // velocity prevents a swing back.
  if (V::Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = V::Zero;
  }
  return output;
}

}  // namespace

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

float Repeat(float t, float length) {
  // Floor wraps negatives upwards: -30 over 360 gives 330. The clamp catches results that rounding
  // pushes just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float DeltaAngle(float current, float target) {
  // From 10 to 350 the wrapped difference is 340, which becomes -20.
  const float delta = Repeat(target - current, 360.0f);
  return delta > 180.0f ? delta - 360.0f : delta;
}

float RoundToEven(float value) {
  const float below = std::floor(value);
  const float fraction = value - below;
  if (fraction < 0.5f) return below;
  if (fraction > 0.5f) return below + 1.0f;
  // For -2.5 below is -3, which is odd, so the result is -2.
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

bool Approximately(float a, float b) {
  // The tiny absolute term lets 0 equal 0, since the comparison is strict.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), Epsilon * 8.0f);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  const Spring spring = MakeSpring(smoothTime, deltaTime);
  const float maxChange = maxSpeed * spring.smoothTime;
  const float change = Clamp(current - target, -maxChange, maxChange);
  const float adjustedTarget = current - change;
  const float temp = (currentVelocity + spring.omega * change) * deltaTime;
  currentVelocity = (currentVelocity - spring.omega * temp) * spring.decay;
  const float output = adjustedTarget + (change + temp) * spring.decay;
  const bool passed = target - current > 0.0f ? output > target : output <= target;
  if (passed) {
    currentVelocity = 0.0f;
    return target;
  }
  return output;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  return SmoothDampVector(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime) {
  // From 350 to 10 the goal becomes 370, so the step moves on through 360 instead of back through
  // 180.
  return SmoothDamp(current, current + DeltaAngle(current, target), currentVelocity, smoothTime, maxSpeed,
                    deltaTime);
}

}  // namespace Engine::Mathf
