#pragma once

#include <exception>
#include <string>

namespace Engine {

// The text of a fault for a log line: what() of a standard exception, else a placeholder.
std::string FaultMessage(const std::exception_ptr& fault);

}  // namespace Engine
