#pragma once

#include "engine/core/Clock.h"

namespace Engine {

// A clock that moves only when told: headless runs and tests step it by a fixed frame time.
class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace Engine
