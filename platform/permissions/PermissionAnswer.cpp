/*
 * Turns an answer into its stored word and finds the answer for a word read back.
 */
#include "platform/permissions/PermissionAnswer.h"

namespace Platform {

std::string_view ToStoredWord(PermissionAnswer answer) {
  switch (answer) {
    case PermissionAnswer::Granted:
      return "granted";
    case PermissionAnswer::Denied:
      return "denied";
    case PermissionAnswer::DeniedForever:
      return "deniedForever";
  }
  return "denied";
}

std::optional<PermissionAnswer> FromStoredWord(std::string_view word) {
  // Reuses ToStoredWord so both directions agree; a new answer must join this list too.
  for (PermissionAnswer answer :
       {PermissionAnswer::Granted, PermissionAnswer::Denied, PermissionAnswer::DeniedForever}) {
    if (ToStoredWord(answer) == word) return answer;
  }
  return std::nullopt;
}

}  // namespace Platform
