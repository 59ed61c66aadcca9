#pragma once

#include "engine/core/Clock.h"

namespace Engine {

// The machine's monotonic clock.
class SystemClock : public Clock {
 public:
  double Now() const override;
};

}  // namespace Engine
