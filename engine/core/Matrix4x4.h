#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace Engine {

// A 4×4 transform for column vectors: m[row][column]; points are (x, y, z, 1).
struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 Identity() { return {}; }
  // Scale first, then rotation, then translation.
  static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
  static Matrix4x4 Translate(Vector3 translation);

  Vector3 MultiplyPoint(Vector3 point) const;
  Vector3 MultiplyVector(Vector3 direction) const;
  // The inverse of an invertible matrix; a singular one gives the identity.
  Matrix4x4 Inverse() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
};

}  // namespace Engine
