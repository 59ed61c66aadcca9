/*
 * Provides by-value arithmetic on three floats. Magnitude, Normalized and Distance all come down
 * to SqrMagnitude, and the compound assignments reuse the binary operators, so a change to one of
 * those carries through to its users.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace Engine {

// A point or direction in space: x right, y up, z forward.
struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x, float y, float z) : x(x), y(y), z(z) {}

  // Declared without a value because the type is still incomplete at this point; the constexpr
  // definitions follow the struct.
  static const Vector3 Zero;
  static const Vector3 One;

  // The squared length orders vectors just as the length does, without the root: (2, 3, 6) gives
  // 49, and Magnitude 7.
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // The direction at length 1; a vector too short to have a direction gives zero.
  Vector3 Normalized() const {
    const float length = Magnitude();
    // (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). Lengths up to 1e-5, and NaN, give the zero
    // vector instead of a division.
    return length > 1e-5f ? Vector3(x / length, y / length, z / length) : Vector3();
  }

  static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
    // The order of the arguments matters: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and swapping
    // them gives (0, 0, -1). Parallel vectors give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  // t is clamped to [0, 1].
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // The clamp keeps the result from running past either end: t = 1.5 gives the same as t = 1.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }

  constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr Vector3& operator*=(float s) { return *this = *this * s; }
  constexpr Vector3& operator/=(float s) { return *this = *this / s; }

  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr Vector3 operator*(float s, Vector3 a) { return a * s; }
  friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
  // Exact comparison of each component; values that went through rounding are better compared by
  // distance.
  friend constexpr bool operator==(const Vector3&, const Vector3&) = default;
};

inline constexpr Vector3 Vector3::Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vector3 Vector3::One{1.0f, 1.0f, 1.0f};

// "(x, y, z)", each component written with formatSpec ("F2" when empty).
std::string ToString(const Vector3& value, std::string_view formatSpec);

}  // namespace Engine
