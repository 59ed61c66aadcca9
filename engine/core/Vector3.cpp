/*
 * Builds the text form of a vector in space, passing one format spec to FormatValue for all three
 * components.
 */
#include "engine/core/Vector3.h"

#include "engine/core/Format.h"

namespace Engine {

std::string ToString(const Vector3& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F2";
  return "(" + FormatValue(value.x, formatSpec) + ", " + FormatValue(value.y, formatSpec) + ", " +
         FormatValue(value.z, formatSpec) + ")";
}

}  // namespace Engine
