#pragma once

#include <optional>
#include <string_view>

namespace Platform {

// What the user said to a permission question. "Denied for ever" is the refusal with "don't ask again":
// later requests are answered with it without asking.
enum class PermissionAnswer { Granted, Denied, DeniedForever };

// The stored word for an answer, and back; an unknown word reads as none.
std::string_view ToStoredWord(PermissionAnswer answer);
std::optional<PermissionAnswer> FromStoredWord(std::string_view word);

}  // namespace Platform
