#pragma once

#include <string>
#include <string_view>

#include "engine/core/Vector3.h"

namespace Engine {

// A rotation in the Y-up, left-handed space of the scene. Euler angles are in degrees and turn about
// z first, then x, then y. A default quaternion is the identity.
struct Quaternion {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}

  static const Quaternion Identity;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(Vector3 angles) { return Euler(angles.x, angles.y, angles.z); }
  // The Euler angles of this rotation, each in [0, 360).
  Vector3 EulerAngles() const;

  static constexpr float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees between two rotations; nearly equal rotations give 0.
  static float Angle(Quaternion a, Quaternion b);

  // a * b turns by b first, then by a.
  friend Quaternion operator*(Quaternion a, Quaternion b);
  friend Vector3 operator*(Quaternion rotation, Vector3 point);
  friend constexpr bool operator==(const Quaternion&, const Quaternion&) = default;
};

inline constexpr Quaternion Quaternion::Identity{0.0f, 0.0f, 0.0f, 1.0f};

// "(x, y, z, w)", each component written with formatSpec ("F5" when empty).
std::string ToString(const Quaternion& value, std::string_view formatSpec);

}  // namespace Engine
