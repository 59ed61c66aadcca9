#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/FormatArg.h"

namespace Engine {

// Composite formatting as the app's strings are written: "{index[,alignment][:formatSpec]}" items,
// "{{" and "}}" for braces, .NET's standard and custom numeric formats, "True"/"False", floats and
// doubles in their shortest round-trip form, enumerations by name (EnumName) and classes through
// ToString(const T&, std::string_view). A malformed item never throws: it is copied as written, the
// rest is still formatted, and the first fault of the call is logged as an error. Any thread.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);

// One value written as the item "{0:formatSpec}" would write it; a format that does not suit the value
// is logged and the value written plainly.
std::string FormatValue(const FormatArg& arg, std::string_view formatSpec);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
  const std::array<FormatArg, sizeof...(Args)> erased{FormatArg(args)...};
  return FormatArgs(format, erased);
}

template <class T>
std::string FormatValue(const T& value, std::string_view formatSpec) {
  return FormatValue(FormatArg(value), formatSpec);
}

}  // namespace Engine
