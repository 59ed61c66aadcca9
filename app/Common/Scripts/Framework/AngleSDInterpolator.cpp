/*
 * Steps an angle along a smooth-damp curve, carrying the velocity over to the next read.
 */
#include "app/Common/Scripts/Framework/AngleSDInterpolator.h"

#include "engine/core/Mathf.h"

namespace Framework {

float AngleSDInterpolator::Value() {
  _value =
      Engine::Mathf::SmoothDampAngle(_value, targetValue, currentVelocity, smoothTime, maxSpeed, DeltaTime());
  return _value;
}

}  // namespace Framework
