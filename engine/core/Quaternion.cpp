#include "engine/core/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Format.h"

namespace Engine {

namespace {

constexpr double kDegreesToRadians = std::numbers::pi / 180.0;

// An angle in degrees brought into [0, 360).
float Wrap(double degrees) {
  const double wrapped = degrees - std::floor(degrees / 360.0) * 360.0;
  const auto result = static_cast<float>(wrapped);
  return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  const auto half = [](float degrees) { return degrees * kDegreesToRadians / 2.0; };
  const double sx = std::sin(half(x)), cx = std::cos(half(x));
  const double sy = std::sin(half(y)), cy = std::cos(half(y));
  const double sz = std::sin(half(z)), cz = std::cos(half(z));
  // The product y · x · z of the three turns, so z applies first.
  return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
          static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
  const double qx = x, qy = y, qz = z, qw = w;
  const double norm = qx * qx + qy * qy + qz * qz + qw * qw;
  if (norm == 0.0) return Vector3::Zero;
  // Entries of the rotation matrix (scaled by the norm, so unnormalised quaternions work too).
  const double m02 = 2.0 * (qx * qz + qy * qw) / norm;
  const double m12 = 2.0 * (qy * qz - qx * qw) / norm;
  const double m22 = 1.0 - 2.0 * (qx * qx + qy * qy) / norm;
  const double m10 = 2.0 * (qx * qy + qz * qw) / norm;
  const double m11 = 1.0 - 2.0 * (qx * qx + qz * qz) / norm;
  const double m00 = 1.0 - 2.0 * (qy * qy + qz * qz) / norm;
  const double m20 = 2.0 * (qx * qz - qy * qw) / norm;

  const double sinX = std::clamp(-m12, -1.0, 1.0);
  const double angleX = std::asin(sinX);
  double angleY = 0.0;
  double angleZ = 0.0;
  if (std::abs(sinX) < 0.9999999) {
    angleY = std::atan2(m02, m22);
    angleZ = std::atan2(m10, m11);
  } else {
    // Looking straight up or down, y and z turn about the same axis: give it all to y.
    angleY = std::atan2(-m20, m00);
  }
  return {Wrap(angleX / kDegreesToRadians), Wrap(angleY / kDegreesToRadians),
          Wrap(angleZ / kDegreesToRadians)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float dot = std::min(std::abs(Dot(a, b)), 1.0f);
  if (dot > 1.0f - 1e-6f) return 0.0f;
  return static_cast<float>(std::acos(dot) * 2.0 / kDegreesToRadians);
}

Quaternion operator*(Quaternion a, Quaternion b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
          a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion rotation, Vector3 point) {
  // p' = p + 2w (q × p) + 2 q × (q × p), with q the vector part.
  const Vector3 q(rotation.x, rotation.y, rotation.z);
  const Vector3 t = Vector3::Cross(q, point) * 2.0f;
  return point + t * rotation.w + Vector3::Cross(q, t);
}

std::string ToString(const Quaternion& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F5";
  return "(" + FormatValue(value.x, formatSpec) + ", " + FormatValue(value.y, formatSpec) + ", " +
         FormatValue(value.z, formatSpec) + ", " + FormatValue(value.w, formatSpec) + ")";
}

}  // namespace Engine
