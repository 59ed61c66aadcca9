#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The language the user's session asks for, read from the locale variables.
class SystemLocale {
 public:
  // The language of the first non-empty of LC_ALL, LC_MESSAGES and LANG (the order in which the C
  // library honours them), as a lower-case code: "de" for "de_DE.UTF-8". Empty when none is set or the
  // locale is C/POSIX, which name no language.
  static std::string LanguageCode();
  // The same for one locale name.
  static std::string LanguageCodeOf(std::string_view localeName);
};

}  // namespace Platform
