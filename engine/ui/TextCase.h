#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Letter case of user-visible text in any language (UTF-8), where a byte-wise toupper would leave
// "é" as it is or break it.
class TextCase {
 public:
  static std::string Upper(std::string_view text);
};

}  // namespace Engine
