/*
 * Rethrows the stored exception to reach its message; a null pointer falls through to the
 * placeholder.
 */
#include "engine/core/FaultMessage.h"

namespace Engine {

std::string FaultMessage(const std::exception_ptr& fault) {
  try {
    if (fault) std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
  }
  return "unknown fault";
}

}  // namespace Engine
