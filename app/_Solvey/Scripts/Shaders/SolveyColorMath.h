#pragma once

#include <cmath>

namespace Vantori::Solvey::PostProcessing {

// The colour arithmetic the effect's shaders share, one value at a time. Their plain references use
// it as written and their vector kernels repeat the same operations in the same order, so both give
// the same bits. Colours are the camera's display-encoded values, 0 to 1. Any thread.
class SolveyColorMath {
 public:
  // v clamped to [0, 1]; NaN gives 0.
  static float Clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
  // The same choice as the vector units make: the second operand when the first is not greater
  // (or smaller).
  static float Max(float a, float b) { return a > b ? a : b; }
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Abs(float v) { return std::fabs(v); }
  static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
  // 0 below `start`, 1 from start + 1 / inverseWidth on, linear between.
  static float Ramp(float v, float start, float inverseWidth) { return Clamp01((v - start) * inverseWidth); }
  // The smooth S-curve over t in [0, 1].
  static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

  // A material's value as a kernel may use it: clamped to [low, high]; NaN or an infinity gives
  // `fallback`.
  static float Setting(float value, float low, float high, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return value < low ? low : (value > high ? high : value);
  }
  // The multiplier that turns a ramp of `width` into 0..1; a zero width makes the ramp a step at its
  // start (a large finite factor, so that 0 × factor stays 0 rather than NaN).
  static float InverseWidth(float width) { return width > 1e-6f ? 1.0f / width : 1e30f; }
};

}  // namespace Vantori::Solvey::PostProcessing
