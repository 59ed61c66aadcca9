/*
 * Steps a 2D vector along a smooth-damp curve, keeping its velocity between reads.
 */
#include "app/Common/Scripts/Framework/Vector2SDInterpolator.h"

#include "engine/core/Mathf.h"

namespace Framework {

Engine::Vector2 Vector2SDInterpolator::Value() {
  _value = Engine::Mathf::SmoothDamp(_value, targetValue, currentVelocity, smoothTime, maxSpeed, DeltaTime());
  return _value;
}

}  // namespace Framework
