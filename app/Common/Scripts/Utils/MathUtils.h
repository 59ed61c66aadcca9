#pragma once

namespace Common::Scripts::Utils {

// The exponential slider curve of the exposure duration: with a skewing degree k, slider position p
// maps to (k^p − 1) ÷ (k − 1), so short exposures get most of the slider. Both directions clamp to
// 0..1; a degree of 1 or less is logged as an error and the clamped input comes back unchanged.
class MathUtils {
 public:
  MathUtils() = delete;

  static float ScalePercentage(float inputPercentage, float skewingDegree);
  static float ScalePercentageInverse(float scaledPercentage, float originalSkewingDegree);
};

}  // namespace Common::Scripts::Utils
