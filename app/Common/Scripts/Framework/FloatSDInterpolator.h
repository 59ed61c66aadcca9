#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"

namespace Framework {

// Follows a float target.
class FloatSDInterpolator : public SDInterpolatorGeneric<float> {
 public:
  using SDInterpolatorGeneric::SDInterpolatorGeneric;

  float Value() override;
};

}  // namespace Framework
