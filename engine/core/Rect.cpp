/*
 * Builds the text form of a rectangle, putting its position and size through FormatValue with one
 * shared format.
 */
#include "engine/core/Rect.h"

#include "engine/core/Format.h"

namespace Engine {

std::string ToString(const Rect& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F2";
  return "(x:" + FormatValue(value.x, formatSpec) + ", y:" + FormatValue(value.y, formatSpec) +
         ", width:" + FormatValue(value.width, formatSpec) +
         ", height:" + FormatValue(value.height, formatSpec) + ")";
}

}  // namespace Engine
