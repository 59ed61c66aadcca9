#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorBase.h"

namespace Framework {

// A followed value of type T (a float or a float vector). Value, target and velocity start at zero.
template <class T>
class SDInterpolatorGeneric : public SDInterpolatorBase {
 public:
  SDInterpolatorGeneric(float smoothTime, float maxSpeed, bool unscaledTime)
      : SDInterpolatorBase(smoothTime, maxSpeed, unscaledTime) {}

  // The current value. The concrete kinds take one step towards the target on every read, so a value
  // read twice in a frame moves twice; here it is only read.
  virtual T Value() { return _value; }

  // Jumps to value and stays there: target and value set, no motion left.
  void SetInstantValue(const T& value) {
    targetValue = value;
    _value = value;
    currentVelocity = T{};
  }

  // Starts over from value towards target at rest; a negative smoothTime keeps the current setting.
  void ResetAndTarget(const T& value, const T& target, float smoothTime) {
    _value = value;
    targetValue = target;
    currentVelocity = T{};
    if (smoothTime >= 0.0f) this->smoothTime = smoothTime;
  }

  // What the value follows; owners set it at any time.
  T targetValue{};

 protected:
  T _value{};
  T currentVelocity{};
};

}  // namespace Framework
