#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

// Lets hash maps keyed by std::string be searched with a std::string_view, so a lookup never builds
// a temporary string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

}  // namespace Platform
