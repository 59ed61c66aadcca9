/*
 * Steps three angles separately along smooth-damp curves, one step for each read.
 */
#include "app/Common/Scripts/Framework/EulerAnglesSDInterpolator.h"

#include "engine/core/Mathf.h"

namespace Framework {

Engine::Vector3 EulerAnglesSDInterpolator::Value() {
  using Engine::Mathf::SmoothDampAngle;
  // Taken once, so the three axes advance by the same time within a read.
  const float dt = DeltaTime();
  _value.x = SmoothDampAngle(_value.x, targetValue.x, currentVelocity.x, smoothTime, maxSpeed, dt);
  _value.y = SmoothDampAngle(_value.y, targetValue.y, currentVelocity.y, smoothTime, maxSpeed, dt);
  _value.z = SmoothDampAngle(_value.z, targetValue.z, currentVelocity.z, smoothTime, maxSpeed, dt);
  return _value;
}

}  // namespace Framework
