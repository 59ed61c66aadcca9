#pragma once

#include <exception>

#include "engine/core/Log.h"

namespace Engine {

// Runs f; a fault it throws is written as the log's exception entry and goes no further, so one
// failing piece never stops the frame. Returns whether f completed.
template <class F>
bool Guarded(F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    Log::Exception(std::current_exception());
    return false;
  }
}

}  // namespace Engine
