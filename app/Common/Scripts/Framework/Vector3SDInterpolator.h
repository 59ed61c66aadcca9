#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"
#include "engine/core/Vector3.h"

namespace Framework {

// Follows a 3D vector target; the speed limit applies to the length of the change.
class Vector3SDInterpolator : public SDInterpolatorGeneric<Engine::Vector3> {
 public:
  using SDInterpolatorGeneric::SDInterpolatorGeneric;

  Engine::Vector3 Value() override;
};

}  // namespace Framework
