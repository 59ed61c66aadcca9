#pragma once

#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"
#include "engine/core/Vector2.h"

namespace Framework {

// Follows a 2D vector target; the speed limit applies to the length of the change.
class Vector2SDInterpolator : public SDInterpolatorGeneric<Engine::Vector2> {
 public:
  using SDInterpolatorGeneric::SDInterpolatorGeneric;

  Engine::Vector2 Value() override;
};

}  // namespace Framework
