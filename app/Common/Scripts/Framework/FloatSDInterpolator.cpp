/*
 * Steps a float along a smooth-damp curve, keeping its velocity between reads.
 */
#include "app/Common/Scripts/Framework/FloatSDInterpolator.h"

#include "engine/core/Mathf.h"

namespace Framework {

float FloatSDInterpolator::Value() {
  _value = Engine::Mathf::SmoothDamp(_value, targetValue, currentVelocity, smoothTime, maxSpeed, DeltaTime());
  return _value;
}

}  // namespace Framework
