#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace Platform {

// The app's translations: one table per language, read from the *.json files of a folder
// (Resources::Root()/Localization/ on first use, or the folder given to Load). The current language is
// the one chosen before (remembered in the file "language" beside the preferences), else the system
// locale's, else English. English is the reference: what a language lacks is taken from it.
// Terms are full ("Category/Term") or bare ("Term"); see GetTranslation. Main thread only.
class Localization {
 public:
  // The text of a term in the current language, else in English. A bare term names the term without a
  // category, else the first of that name in any category. Empty for an empty term, and for a term no
  // table has, which is warned about once per term.
  static std::string GetTranslation(std::string_view term);
  // The text of a term in exactly one language (name or code, enabled or not): no fallback, no warning.
  static std::optional<std::string> FindTranslation(std::string_view term, std::string_view language);
  // The terms of a category as full terms ("Data/Url"), ready for GetTranslation: those of the current
  // language in table order, then those only English has. For an empty category, the bare terms.
  static std::vector<std::string> GetTermsList(std::string_view category);

  // The current language's name ("English") and code ("en"); empty when no language could be loaded.
  static std::string CurrentLanguage();
  static std::string CurrentLanguageCode();
  // Makes an enabled language current, by name or code (either case), and remembers it for later runs.
  // Raises OnLanguageChanged when the language changed. False, with a warning, for any other text.
  static bool SetCurrentLanguage(std::string_view nameOrCode);
  // Names and codes of the languages, English first, the others in file-name order; with skipDisabled,
  // only those offered to the user.
  static std::vector<std::string> GetAllLanguages(bool skipDisabled = true);
  static std::vector<std::string> GetAllLanguagesCode(bool skipDisabled = true);

  // Raised after SetCurrentLanguage switched the language; subscribers read the new one.
  static Engine::Event<>& OnLanguageChanged();

  // Replaces the tables with those of a folder and chooses the current language afresh (no event).
  // Unreadable or malformed files are reported and left out; the others load.
  static void Load(const std::filesystem::path& directory);
  // Forgets the tables and the subscribers; the next use loads the default folder. For tests.
  static void Reset();
};

}  // namespace Platform
