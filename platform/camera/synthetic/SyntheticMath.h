#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

// Small helpers shared by the synthetic room's drawing code.
namespace Platform::SyntheticMath {

// A fast, well-mixed step of a 64-bit random sequence.
inline std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// 0 (included) to 1 (excluded).
inline float Uniform(std::uint64_t& state) {
  return static_cast<float>(SplitMix(state) >> 40) / 16777216.0f;
}

inline float ToLinear(float srgb) {
  return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f);
}

// A display colour as linear albedo.
inline std::array<float, 3> Linear(float r, float g, float b) {
  return {ToLinear(r), ToLinear(g), ToLinear(b)};
}

// How much of a pixel a shape covers, from the signed distance of the pixel's centre to its edge
// (negative inside): a one-pixel soft edge.
inline float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

}  // namespace Platform::SyntheticMath
