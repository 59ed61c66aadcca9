/*
 * Derives a lower-case language code from the locale environment variables by cutting each name
 * down to its leading letters.
 */
#include "platform/localization/SystemLocale.h"

#include <algorithm>
#include <cstdlib>

namespace Platform {

std::string SystemLocale::LanguageCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first non-empty variable decides even if it names no language: LC_ALL=C gives an empty
    // result whatever LANG holds.
    if (value && *value) return LanguageCodeOf(value);
  }
  return {};
}

std::string SystemLocale::LanguageCodeOf(std::string_view localeName) {
  // language[_territory][.codeset][@modifier]
  std::string code(localeName.substr(0, localeName.find_first_of("_-.@")));
  bool letters = !code.empty() && std::all_of(code.begin(), code.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  if (!letters) return {};
  std::transform(code.begin(), code.end(), code.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  // "C.UTF-8" arrives here as "c", so it counts as no language too.
  return code == "c" || code == "posix" ? std::string() : code;
}

}  // namespace Platform
