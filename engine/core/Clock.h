#pragma once

namespace Engine {

// The one source of time of the engine: seconds on a monotonic scale.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

}  // namespace Engine
