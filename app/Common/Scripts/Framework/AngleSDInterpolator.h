#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"

namespace Framework {

// Follows an angle in degrees, always turning the shorter way; the value is not wrapped and keeps counting
// past full turns.
class AngleSDInterpolator : public SDInterpolatorGeneric<float> {
 public:
  using SDInterpolatorGeneric::SDInterpolatorGeneric;

  float Value() override;
};

}  // namespace Framework
