#pragma once

#include <algorithm>

namespace Engine {

// Bilinear taps along one axis: the texel before the sample point, the one after and the weight of
// the second, with the edges clamped. NaN counts as the first texel. Shared by the sampler and the
// plain reference kernels, so both pick exactly the same texels.
struct Taps {
  int first;
  int second;
  float weight;
};

inline Taps LinearTaps(float position, int size) {
  const float last = static_cast<float>(size - 1);
  const float s = position > 0.0f ? (position < last ? position : last) : 0.0f;
  const int first = static_cast<int>(s);
  return {first, std::min(first + 1, size - 1), s - static_cast<float>(first)};
}

inline int NearestTap(float position, int size) {
  return position > 0.0f ? (position < static_cast<float>(size) ? static_cast<int>(position) : size - 1) : 0;
}

}  // namespace Engine
