/*
 * Builds, applies, multiplies and inverts 4×4 transforms. Because points are column vectors, a * b
 * applies b first and then a, and TRS stores the three rotated, scaled axes as columns with the
 * translation in the fourth. New matrices start as the identity, which supplies the bottom row in
 * TRS and the fallback in Inverse.
 */
#include "engine/core/Matrix4x4.h"

#include <cmath>

namespace Engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  const Vector3 xAxis = r * Vector3(s.x, 0, 0);
  const Vector3 yAxis = r * Vector3(0, s.y, 0);
  const Vector3 zAxis = r * Vector3(0, 0, s.z);
  Matrix4x4 result;
  const Vector3 columns[3] = {xAxis, yAxis, zAxis};
  for (int c = 0; c < 3; ++c) {
    result.m[0][c] = columns[c].x;
    result.m[1][c] = columns[c].y;
    result.m[2][c] = columns[c].z;
  }
  result.m[0][3] = t.x;
  result.m[1][3] = t.y;
  result.m[2][3] = t.z;
  return result;
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
  return TRS(t, Quaternion::Identity, Vector3::One);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
  const float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
  const float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
  const float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
  // Affine matrices give w = 1 and skip the division; for w = 0 there is no finite point, so the
  // undivided coordinates are returned.
  return w != 0.0f && w != 1.0f ? Vector3(x / w, y / w, z / w) : Vector3(x, y, z);
}

// Leaves out the fourth column, so translation does not affect a direction.
Vector3 Matrix4x4::MultiplyVector(Vector3 d) const {
  return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z, m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
          m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  }
  return r;
}

// Gauss-Jordan elimination with partial pivoting, in double precision.
Matrix4x4 Matrix4x4::Inverse() const {
  double a[4][8];
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      a[i][j] = m[i][j];
      a[i][j + 4] = i == j ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int row = col + 1; row < 4; ++row) {
      // Taking the largest entry left in the column avoids dividing by a small one, which would
      // magnify rounding errors.
      if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) pivot = row;
    }
    if (std::fabs(a[pivot][col]) < 1e-12) return {};
    if (pivot != col) {
      for (int j = 0; j < 8; ++j) std::swap(a[pivot][j], a[col][j]);
    }
    const double scale = 1.0 / a[col][col];
    for (int j = 0; j < 8; ++j) a[col][j] *= scale;
    for (int row = 0; row < 4; ++row) {
      if (row == col) continue;
      // Copied first because the loop overwrites a[row][col] when j reaches col, while later
      // columns still need the old value.
      const double factor = a[row][col];
      for (int j = 0; j < 8; ++j) a[row][j] -= factor * a[col][j];
    }
  }
  Matrix4x4 r;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) r.m[i][j] = static_cast<float>(a[i][j + 4]);
  }
  return r;
}

}  // namespace Engine
