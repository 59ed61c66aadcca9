/*
 * Turns a colour into text by formatting its four channels in turn with one shared format
 * specification.
 */
#include "engine/core/Color.h"

#include "engine/core/Format.h"

namespace Engine {

std::string ToString(const Color& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F3";
  return "RGBA(" + FormatValue(value.r, formatSpec) + ", " + FormatValue(value.g, formatSpec) + ", " +
         FormatValue(value.b, formatSpec) + ", " + FormatValue(value.a, formatSpec) + ")";
}

}  // namespace Engine
