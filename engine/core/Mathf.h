#pragma once

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Scalar helpers of the engine, in float as the scene uses them. Angles are in degrees.
namespace Engine::Mathf {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();
// The smallest positive float.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Deg2Rad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float Rad2Deg = 180.0f / std::numbers::pi_v<float>;

// Unlike std::clamp, a range given the wrong way round is not undefined: min wins.
constexpr float Clamp(float value, float min, float max) {
  return value < min ? min : value > max ? max : value;
}
constexpr int Clamp(int value, int min, int max) {
  return value < min ? min : value > max ? max : value;
}
constexpr float Clamp01(float value) {
  return Clamp(value, 0.0f, 1.0f);
}
// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
// Where value lies between a and b, clamped to [0, 1]; 0 when a equals b.
constexpr float InverseLerp(float a, float b, float value) {
  return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
}
// Steps from current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);
// t wrapped into [0, length].
float Repeat(float t, float length);
// The shortest turn from current to target, in (-180, 180].
float DeltaAngle(float current, float target);
// Whole numbers; halves go to the even neighbour (0.5 → 0, 1.5 → 2, 2.5 → 2).
float RoundToEven(float value);
// Equal within a millionth of the larger magnitude.
bool Approximately(float a, float b);

// Critically damped approach of current towards target, roughly within smoothTime seconds, at no more
// than maxSpeed; one step of deltaTime seconds. currentVelocity carries between steps. The step never
// passes the target: when it would, it stops on it with zero velocity.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The same on vectors; maxSpeed limits the length of the change, keeping its direction.
Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);
// SmoothDamp on an angle, turning the shorter way; the result is not wrapped, so it may count past 360.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

}  // namespace Engine::Mathf
