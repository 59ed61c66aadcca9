#pragma once

#include <atomic>

#include "engine/core/Clock.h"

namespace Engine {

// A clock that moves only when told: headless runs and tests step it by a fixed frame time. Moved by
// one thread; read from any (log entries of worker threads carry its time).
class ManualClock : public Clock {
 public:
  double Now() const override { return now_.load(std::memory_order_relaxed); }
  void Advance(double seconds) { now_.fetch_add(seconds, std::memory_order_relaxed); }
  void Set(double seconds) { now_.store(seconds, std::memory_order_relaxed); }

 private:
  std::atomic<double> now_ = 0.0;
};

}  // namespace Engine
