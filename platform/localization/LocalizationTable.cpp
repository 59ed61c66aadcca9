/*
 * Turns the JSON text of one language into a table and answers lookups in it. Parse gives up only
 * on a syntax error, a root that is no object, or a missing language name or code; after other
 * flaws the rest still loads. The texts pass through Add, which keeps the text map, the bare-term
 * index and the order in step. Find and TermsOf only read these, relying on Add's rule that a full
 * term holds at most one separator.
 */
#include "platform/localization/LocalizationTable.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Log.h"

namespace Platform {

namespace {

using Json = nlohmann::ordered_json;  // keeps the file's order, which the term lists follow

constexpr char kSeparator = '/';

std::string Prefix(std::string_view fileName) {
  return "[Localization] " + std::string(fileName) + ": ";
}

// The parser reports the 1-based index of the last byte it read; people need a line and a column.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t byte) {
  std::size_t offset = std::min(byte == 0 ? 0 : byte - 1, text.size());
  std::string_view before = text.substr(0, offset);
  std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  std::size_t lineStart = before.rfind('\n');
  std::size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
  return {line, column};
}

// The parser's message without its own prefix and its (less precise) position.
std::string Reason(const nlohmann::json::parse_error& error) {
  // The reason follows the first ": " after "column"; a message without that shape is returned
  // whole.
  std::string_view message = error.what();
  std::size_t column = message.find("column");
  std::size_t colon = column == std::string_view::npos ? column : message.find(": ", column);
  return std::string(colon == std::string_view::npos ? message : message.substr(colon + 2));
}

bool IsValidName(std::string_view name) {
  return !name.empty() && name.find(kSeparator) == name.npos;
}

// Null when the key is missing or not a string. The pointer leads into `root`, so it is valid only
// while that lives unchanged.
const std::string* StringField(const Json& root, const char* key) {
  auto field = root.find(key);
  return field != root.end() && field->is_string() ? field->get_ptr<const std::string*>() : nullptr;
}

}  // namespace

std::optional<LocalizationTable> LocalizationTable::Parse(std::string_view text, std::string_view fileName) {
  Json root;
  try {
    root = Json::parse(text);
  } catch (const nlohmann::json::parse_error& error) {
    auto [line, column] = LineAndColumn(text, error.byte);
    Engine::Log::Error("[Localization] " + std::string(fileName) + ":" + std::to_string(line) + ":" +
                       std::to_string(column) + ": not a valid table, " + Reason(error));
    return std::nullopt;
  }
  if (!root.is_object()) {
    Engine::Log::Error(Prefix(fileName) + "not a valid table, expected an object");
    return std::nullopt;
  }
  const std::string* name = StringField(root, "language");
  const std::string* code = StringField(root, "code");
  if (!name || name->empty() || !code || code->empty()) {
    Engine::Log::Error(Prefix(fileName) + "not a valid table, \"language\" and \"code\" must be texts");
    return std::nullopt;
  }

  LocalizationTable table;
  table.name_ = *name;
  table.code_ = *code;
  if (auto enabled = root.find("enabled"); enabled != root.end()) {
    if (enabled->is_boolean()) {
      table.enabled_ = enabled->get<bool>();
    } else {
      Engine::Log::Warning(Prefix(fileName) + "\"enabled\" must be true or false; taken as true");
    }
  }

  auto terms = root.find("terms");
  if (terms == root.end() || !terms->is_object()) {
    // Still a usable table: its name and code are known, and Find returns null for every term.
    Engine::Log::Warning(Prefix(fileName) + "no \"terms\" object; the language has no texts");
    return table;
  }
  for (auto& [key, value] : terms->items()) {
    if (value.is_string()) {
      table.Add({}, key, value.get<std::string>(), fileName);
    } else if (value.is_object() && !IsValidName(key)) {
      // An empty category name must stop here, since Add takes an empty category to mean a term
      // without one.
      Engine::Log::Warning(Prefix(fileName) + "skipped \"" + key +
                           "\": a category needs a name without \"/\"");
    } else if (value.is_object()) {
      for (auto& [term, text] : value.items()) {
        if (text.is_string()) {
          table.Add(key, term, text.get<std::string>(), fileName);
        } else {
          Engine::Log::Warning(Prefix(fileName) + "skipped \"" + key + "/" + term + "\": not a text");
        }
      }
    } else {
      Engine::Log::Warning(Prefix(fileName) + "skipped \"" + key + "\": neither a text nor a category");
    }
  }
  return table;
}

void LocalizationTable::Add(std::string_view category, std::string_view term, std::string text,
                            std::string_view fileName) {
  std::string full =
      category.empty() ? std::string(term) : std::string(category) + kSeparator + std::string(term);
  if (!IsValidName(term)) {
    Engine::Log::Warning(Prefix(fileName) + "skipped \"" + full + "\": a term needs a name without \"/\"");
    return;
  }
  // Returning before the index is touched keeps an untranslated term from claiming the bare name.
  if (text.empty()) return;
  if (!category.empty()) {
    // The first category in file order keeps the bare name: after "Data/Url", a later "Web/Url" is
    // stored too, but "Url" still means "Data/Url".
    auto [known, added] = bareTerms_.try_emplace(std::string(term), full);
    if (!added) {
      Engine::Log::Warning(Prefix(fileName) + "the term \"" + std::string(term) +
                           "\" is in more than one category; alone it means \"" + known->second + "\"");
    }
  }
  // Only a new key joins the order, so no term is listed twice. The map copies `full`, which
  // leaves it free to be moved afterwards.
  if (texts_.insert_or_assign(full, std::move(text)).second) order_.push_back(std::move(full));
}

const std::string* LocalizationTable::Find(std::string_view term) const {
  auto text = texts_.find(term);
  // An exact match wins, so a term without a category hides its namesakes in categories. A term
  // with a separator never reaches the index.
  if (text == texts_.end() && term.find(kSeparator) == term.npos) {
    if (auto full = bareTerms_.find(term); full != bareTerms_.end()) text = texts_.find(full->second);
  }
  return text == texts_.end() ? nullptr : &text->second;
}

std::vector<std::string> LocalizationTable::TermsOf(std::string_view category) const {
  std::vector<std::string> terms;
  for (const std::string& full : order_) {
    // Comparing the separator's position as well as the prefix keeps "Data" from matching
    // "Database/Url", whose separator is at 8, not 4.
    std::size_t separator = full.find(kSeparator);
    bool matches = category.empty() ? separator == full.npos
                                    : separator == category.size() && full.starts_with(category);
    if (matches) terms.push_back(full);
  }
  return terms;
}

}  // namespace Platform
