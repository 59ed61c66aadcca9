/*
 * Builds the text form of a vector, passing one format spec to FormatValue for both components.
 */
#include "engine/core/Vector2.h"

#include "engine/core/Format.h"

namespace Engine {

std::string ToString(const Vector2& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F2";
  return "(" + FormatValue(value.x, formatSpec) + ", " + FormatValue(value.y, formatSpec) + ")";
}

}  // namespace Engine
