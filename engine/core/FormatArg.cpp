#include "engine/core/FormatArg.h"

#include "engine/core/NumberFormat.h"

namespace Engine {

bool FormatArg::AppendTo(std::string& out, std::string_view formatSpec) const {
  switch (kind_) {
    case Kind::Bool:
      out += bool_ ? "True" : "False";
      return true;
    case Kind::Char:
      out += char_;
      return true;
    case Kind::Signed:
      return AppendSigned(out, signed_, bytes_, formatSpec);
    case Kind::Unsigned:
      return AppendUnsigned(out, unsigned_, formatSpec);
    case Kind::Float:
      return AppendFloat(out, float_, formatSpec);
    case Kind::Double:
      return AppendDouble(out, double_, formatSpec);
    case Kind::SignedEnum:
    case Kind::UnsignedEnum:
      return AppendEnum(out, formatSpec);
    case Kind::Text:
      out += text_;
      return true;
    case Kind::Object:
      out += toString_(object_, formatSpec);
      return true;
  }
  return false;
}

// Enumerations take "G" or "F" (the name), "D" (the number) and "X" (the number in hexadecimal, two
// upper-case digits per byte of the enumeration's type, whichever the letter's case).
bool FormatArg::AppendEnum(std::string& out, std::string_view formatSpec) const {
  const char letter = formatSpec.size() == 1 ? formatSpec[0] : '\0';
  const auto appendNumber = [&](std::string_view numberSpec) {
    return kind_ == Kind::SignedEnum ? AppendSigned(out, signed_, bytes_, numberSpec)
                                     : AppendUnsigned(out, unsigned_, numberSpec);
  };
  if (formatSpec.empty() || letter == 'G' || letter == 'g' || letter == 'F' || letter == 'f') {
    const std::string name = enumName_(object_);
    // A value without a name of its own prints as its number.
    if (name.empty()) return appendNumber("");
    out += name;
    return true;
  }
  if (letter == 'D' || letter == 'd') return appendNumber("D");
  if (letter == 'X' || letter == 'x') {
    return appendNumber("X" + std::to_string(2 * bytes_));
  }
  return false;
}

}  // namespace Engine
