/*
 * Reads the steady clock as fractional seconds; only differences between readings carry meaning.
 */
#include "engine/core/SystemClock.h"

#include <chrono>

namespace Engine {

double SystemClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace Engine
