/*
 * Provides by-value arithmetic on a pair of floats. Lengths, normalising and distance rest on
 * SqrMagnitude, and the compound assignments on the binary operators. The arithmetic that needs no
 * square root is constexpr.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace Engine {

// A point or direction in the plane.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x, float y) : x(x), y(y) {}

  // Only declared here, because the struct is incomplete inside its own body and cannot yet hold
  // constexpr values of its own type.
  static const Vector2 Zero;
  static const Vector2 One;

  // Skips the square root, which is enough for comparing lengths: (3, 4) gives 25 here and 5 from
  // Magnitude.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  float Magnitude() const { return std::sqrt(SqrMagnitude()); }
  // The direction at length 1; a vector too short to have a direction gives zero.
  Vector2 Normalized() const {
    const float length = Magnitude();
    // The threshold also keeps the division away from zero. A NaN length fails the comparison and
    // gives the zero vector too.
    return length > 1e-5f ? Vector2(x / length, y / length) : Vector2();
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is clamped to [0, 1].
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // From x = 2 to x = 10 with t = 0.25 this gives 2 + 8 * 0.25 = 4.
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  constexpr Vector2& operator*=(float s) { return *this = *this * s; }
  constexpr Vector2& operator/=(float s) { return *this = *this / s; }

  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(float s, Vector2 a) { return a * s; }
  friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
  // Compares the components exactly, without a tolerance: 0 equals -0, and a vector holding NaN
  // does not equal itself.
  friend constexpr bool operator==(const Vector2&, const Vector2&) = default;
};

// Being inline, the constant can be defined in a header that many source files include.
inline constexpr Vector2 Vector2::Zero{0.0f, 0.0f};
inline constexpr Vector2 Vector2::One{1.0f, 1.0f};

// "(x, y)", each component written with formatSpec ("F2" when empty).
std::string ToString(const Vector2& value, std::string_view formatSpec);

}  // namespace Engine
