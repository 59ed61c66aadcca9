/*
 * Converts between slider position and exponentially scaled value: one function raises the degree
 * to the position, the other takes a logarithm to get back. With the same degree above 1 they undo
 * each other within float rounding.
 */
#include "app/Common/Scripts/Utils/MathUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Common::Scripts::Utils {

namespace {

float Clamp01(float value) {
  return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

float MathUtils::ScalePercentage(float inputPercentage, float skewingDegree) {
  const float p = Clamp01(inputPercentage);
  // Negated so that a NaN degree also takes the error path.
  if (!(skewingDegree > 1.0f)) {
    Engine::Log::Error(
        Engine::Format("ScalePercentage Must have a skewingDegree value > 1: {0}", skewingDegree));
    return p;
  }
  // For degree 9 and p = 0.5: (3 − 1) ÷ 8 = 0.25.
  return Clamp01((std::pow(skewingDegree, p) - 1.0f) / (skewingDegree - 1.0f));
}

float MathUtils::ScalePercentageInverse(float scaledPercentage, float originalSkewingDegree) {
  const float q = Clamp01(scaledPercentage);
  const float k = originalSkewingDegree;
  if (!(k > 1.0f)) {
    Engine::Log::Error(
        Engine::Format("ScalePercentageInverse Must have a originalSkewingDegree value > 1: {0}", k));
    return q;
  }
  // The second term equals 1 ÷ (k − 1), so v is the power k^p: k = 9 and q = 0.25 give v = 3, and
  // log 3 ÷ log 9 = 0.5.
  const float v = (k - 1.0f) * (q + (-1.0f / (1.0f - k)));
  const double exponent = std::log(static_cast<double>(v)) / std::log(static_cast<double>(k));
  return Clamp01(static_cast<float>(exponent));
}

}  // namespace Common::Scripts::Utils
