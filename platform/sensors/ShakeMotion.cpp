#include "platform/sensors/ShakeMotion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

namespace {

// A device in free fall reads nothing to swing along; it is shaken up and down instead.
Engine::Vector3 SwingDirection(Engine::Vector3 rest) {
  const Engine::Vector3 direction = rest.Normalized();
  return direction == Engine::Vector3::Zero ? Engine::Vector3(0.0f, 0.0f, -1.0f) : direction;
}

}  // namespace

Engine::Vector3 ShakeMotion::Acceleration(Engine::Vector3 rest, double elapsed) {
  if (!(elapsed > 0.0 && elapsed < kDuration)) return rest;
  const double swing = kAmplitude * std::sin(2.0 * std::numbers::pi * kSwingsPerSecond * elapsed);
  return rest + SwingDirection(rest) * static_cast<float>(swing);
}

std::vector<MotionSample> ShakeMotion::Samples(Engine::Vector3 rest, Engine::Quaternion attitude,
                                               double step) {
  // Coarser than a quarter swing, the samples could miss the peaks altogether; finer than a
  // millisecond, they only add samples that no frame would see.
  const double quarterSwing = 1.0 / (4.0 * kSwingsPerSecond);
  step = step > 0.0 ? std::clamp(step, 0.001, quarterSwing) : quarterSwing;
  std::vector<MotionSample> samples;
  samples.reserve(static_cast<std::size_t>(kDuration / step) + 2);
  // A step that divides the shake evenly must not add a last swing sample on top of the rest sample.
  for (int i = 0; i * step < kDuration - 1e-9; ++i) {
    const double time = i * step;
    samples.push_back({time, Acceleration(rest, time), attitude});
  }
  samples.push_back({kDuration, rest, attitude});
  return samples;
}

}  // namespace Platform
