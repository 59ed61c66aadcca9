#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"
#include "engine/core/Vector3.h"

namespace Framework {

// Follows three angles in degrees, each turning the shorter way on its own, with its own velocity.
class EulerAnglesSDInterpolator : public SDInterpolatorGeneric<Engine::Vector3> {
 public:
  using SDInterpolatorGeneric::SDInterpolatorGeneric;

  Engine::Vector3 Value() override;
};

}  // namespace Framework
