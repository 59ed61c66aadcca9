#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/localization/StringHash.h"

namespace Platform {

// One language's translations as read from its table file: the language's name and code, whether it is
// offered to the user, and the texts by full term ("Category/Term", or "Term" for a term without a
// category). Immutable once read.
//
// File layout:
//   { "language": "Deutsch", "code": "de", "enabled": true,
//     "terms": { "VersionLabel": "Version {0}", "Data": { "PrivacyUrl": "https://..." } } }
// In "terms" a text is a term without a category and an object is a category of terms. "enabled" may
// be left out (true). Empty texts count as untranslated.
class LocalizationTable {
 public:
  // Reads a table. Nothing, with an error naming the file (and the line and column of a syntax error),
  // when the text is not a table; single entries of the wrong kind are skipped with a warning.
  static std::optional<LocalizationTable> Parse(std::string_view text, std::string_view fileName);

  const std::string& Name() const { return name_; }
  const std::string& Code() const { return code_; }
  bool Enabled() const { return enabled_; }

  // The text of a full term or of a bare term, which names the term without a category or else the first
  // term of that name in table order. Null when this table has no text for it.
  const std::string* Find(std::string_view term) const;
  // The full terms of a category in table order; for an empty category, the terms without one.
  std::vector<std::string> TermsOf(std::string_view category) const;

 private:
  void Add(std::string_view category, std::string_view term, std::string text, std::string_view fileName);

  using StringMap = std::unordered_map<std::string, std::string, StringHash, std::equal_to<>>;

  std::string name_;
  std::string code_;
  bool enabled_ = true;
  StringMap texts_;                 // full term -> text
  StringMap bareTerms_;             // term of a category -> its full term, for lookups without the category
  std::vector<std::string> order_;  // full terms as they appear in the file
};

}  // namespace Platform
