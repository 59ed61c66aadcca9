#include "platform/sensors/GyroIntegrator.h"

#include <cmath>

namespace Platform {

void GyroIntegrator::Step(Engine::Vector3 radiansPerSecond, double seconds) {
  // Mirroring z between the two spaces flips the sense of turns about x and y, not about z.
  const double rx = -radiansPerSecond.x;
  const double ry = -radiansPerSecond.y;
  const double rz = radiansPerSecond.z;
  const double rate = std::sqrt(rx * rx + ry * ry + rz * rz);
  if (!std::isfinite(rate) || !std::isfinite(seconds) || seconds <= 0.0 || rate == 0.0) return;

  const double half = rate * seconds / 2.0;
  const double s = std::sin(half) / rate;
  const Engine::Quaternion step(static_cast<float>(rx * s), static_cast<float>(ry * s),
                                static_cast<float>(rz * s), static_cast<float>(std::cos(half)));
  // The rates are about the device's own axes, so the step turns first and the attitude after it.
  const Engine::Quaternion turned = attitude_ * step;
  // Renormalised so that rounding over hours of steps does not shrink or grow the rotation.
  const double norm = std::sqrt(Engine::Quaternion::Dot(turned, turned));
  attitude_ = {static_cast<float>(turned.x / norm), static_cast<float>(turned.y / norm),
               static_cast<float>(turned.z / norm), static_cast<float>(turned.w / norm)};
}

}  // namespace Platform
