/*
 * Steps a 3D vector along a smooth-damp curve, keeping its velocity between reads.
 */
#include "app/Common/Scripts/Framework/Vector3SDInterpolator.h"

#include "engine/core/Mathf.h"

namespace Framework {

Engine::Vector3 Vector3SDInterpolator::Value() {
  _value = Engine::Mathf::SmoothDamp(_value, targetValue, currentVelocity, smoothTime, maxSpeed, DeltaTime());
  return _value;
}

}  // namespace Framework
