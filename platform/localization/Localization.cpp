/*
 * Reads the language tables of a directory, chooses the current language and looks texts up in it,
 * then in the English reference table. Everything lives in one static State, which most calls
 * reach through Loaded so that the first use loads the default directory. An explicit Load
 * replaces the tables, and Reset empties them so that the next use loads again. `current` and
 * `reference` point into the table vector and have to be set anew whenever it changes.
 * SetCurrentLanguage stores the chosen code in a small file, which the next Load reads back. There
 * is no locking.
 */
#include "platform/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "platform/localization/LocalizationTable.h"
#include "platform/localization/StringHash.h"
#include "platform/localization/SystemLocale.h"

namespace Platform {

namespace {

constexpr std::string_view kReferenceCode = "en";
// Preferences hold integers only, so the chosen language code lives in its own small file beside them.
constexpr std::string_view kStoredChoiceFile = "language";

struct State {
  bool loaded = false;
  std::vector<LocalizationTable> tables;  // the reference language first, then by file name
  // Both pointers aim at elements of `tables`, so adding, removing or reordering tables would
  // leave them dangling; Load sets them only once the vector is final.
  const LocalizationTable* current = nullptr;
  const LocalizationTable* reference = nullptr;
  // Terms already warned about, so a text looked up again and again logs once until the next Load
  // or Reset. The transparent hash allows searching by string_view without building a string.
  std::unordered_set<std::string, StringHash, std::equal_to<>> reportedMissing;
  Engine::Event<> languageChanged;
};

State& GetState() {
  static State state;
  return state;
}

// Load sets `loaded` even when it finds no tables, so a missing directory is reported once and not
// tried again on every call.
State& Loaded() {
  State& state = GetState();
  if (!state.loaded) Localization::Load(Engine::Resources::Root() / "Localization");
  return state;
}

// Folds only A to Z, whatever the C locale; other bytes must match exactly, so "DE" equals "de"
// but "Ç" does not equal "ç". The size check comes first because std::equal reads as many
// characters of `b` as `a` has.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool Names(const LocalizationTable& table, std::string_view nameOrCode) {
  return EqualsIgnoringCase(table.Name(), nameOrCode) || EqualsIgnoringCase(table.Code(), nameOrCode);
}

// Returns the first match in table order, or null. The pointer goes into state.tables and lasts
// only until the next Load or Reset.
const LocalizationTable* FindTable(const State& state, std::string_view nameOrCode, bool enabledOnly) {
  auto table = std::find_if(state.tables.begin(), state.tables.end(), [&](const LocalizationTable& t) {
    return (t.Enabled() || !enabledOnly) && Names(t, nameOrCode);
  });
  return table == state.tables.end() ? nullptr : &*table;
}

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  // Only the file's own state is checked. Streaming an empty file sets the fail bit on `contents`,
  // not on `file`, so it yields an empty string and not nullopt.
  if (file.bad()) return std::nullopt;
  return contents.str();
}

std::filesystem::path StoredChoicePath() {
  return Engine::Preferences::Directory() / kStoredChoiceFile;
}

// Gives the remembered code without surrounding white space: SetCurrentLanguage writes "de" and a
// line break, and "de" comes back. A file that is missing, unreadable or blank gives an empty
// string, which ChooseLanguage takes as no choice.
std::string ReadStoredChoice() {
  std::string code = ReadFile(StoredChoicePath()).value_or("");
  // Takes unsigned char because std::isspace is undefined for negative values.
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  // base() points just past the last character that is not a space; in a blank string that is the
  // beginning, so everything goes.
  code.erase(std::find_if_not(code.rbegin(), code.rend(), isSpace).base(), code.end());
  code.erase(code.begin(), std::find_if_not(code.begin(), code.end(), isSpace));
  return code;
}

std::vector<std::filesystem::path> TableFiles(const std::filesystem::path& directory) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error_code overloads keep the file system from throwing here. A failure ends the loop and
  // is logged below, and the files found so far are still returned.
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    std::error_code kindError;  // a dangling link is skipped, not the end of the listing
    if (entry->path().extension() == ".json" && entry->is_regular_file(kindError)) {
      files.push_back(entry->path());
    }
  }
  if (error) {
    Engine::Log::Error("[Localization] Cannot read the tables in " + directory.string() + ": " +
                       error.message());
  }
  // Directory order is unspecified. Sorting makes the same file win a language clash on each run.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<LocalizationTable> ReadTables(const std::filesystem::path& directory) {
  std::vector<LocalizationTable> tables;
  std::vector<std::string> sources;  // the file each table came from, to name both in a clash
  for (const std::filesystem::path& file : TableFiles(directory)) {
    std::optional<std::string> text = ReadFile(file);
    if (!text) {
      Engine::Log::Error("[Localization] Cannot read " + file.string());
      continue;
    }
    std::optional<LocalizationTable> table = LocalizationTable::Parse(*text, file.string());
    if (!table) continue;
    // The first file keeps a language: later ones naming it again are left out rather than merged.
    auto clash = std::find_if(tables.begin(), tables.end(), [&](const LocalizationTable& known) {
      return EqualsIgnoringCase(known.Name(), table->Name()) ||
             EqualsIgnoringCase(known.Code(), table->Code());
    });
    if (clash != tables.end()) {
      // `sources` grows in step with `tables`, so the clash's position finds its file. That holds
      // only until the partition below reorders the tables.
      Engine::Log::Warning("[Localization] " + file.string() + " names the language " + table->Name() + " (" +
                           table->Code() + ") again, already read from " +
                           sources[static_cast<std::size_t>(clash - tables.begin())] + "; left out");
      continue;
    }
    tables.push_back(std::move(*table));
    sources.push_back(file.string());
  }
  if (tables.empty()) Engine::Log::Error("[Localization] No language tables in " + directory.string());
  // Moves English to the front, where Load looks for it, and keeps the others in file order.
  std::stable_partition(tables.begin(), tables.end(), [](const LocalizationTable& t) {
    return EqualsIgnoringCase(t.Code(), kReferenceCode);
  });
  return tables;
}

// Tries the remembered language, the system's, the reference and then the first enabled table,
// skipping disabled ones throughout; null when none is enabled. state.reference has to be set
// before the call. It works on the state passed in, because going through Loaded during the first
// load would start Load again.
const LocalizationTable* ChooseLanguage(const State& state) {
  if (std::string stored = ReadStoredChoice(); !stored.empty()) {
    if (const LocalizationTable* table = FindTable(state, stored, true)) return table;
    // The stored file is left as it is, so the choice takes effect again once its table is back.
    Engine::Log::Warning("[Localization] The remembered language \"" + stored + "\" is not available");
  }
  if (std::string system = SystemLocale::LanguageCode(); !system.empty()) {
    if (const LocalizationTable* table = FindTable(state, system, true)) return table;
  }
  if (state.reference && state.reference->Enabled()) return state.reference;
  auto enabled = std::find_if(state.tables.begin(), state.tables.end(),
                              [](const LocalizationTable& t) { return t.Enabled(); });
  return enabled == state.tables.end() ? nullptr : &*enabled;
}

// `field` selects the getter, name or code. Both lists follow table order, so with the same
// skipDisabled an index means the same language in each.
std::vector<std::string> Languages(bool skipDisabled,
                                   const std::string& (LocalizationTable::*field)() const) {
  std::vector<std::string> values;
  for (const LocalizationTable& table : Loaded().tables) {
    if (table.Enabled() || !skipDisabled) values.push_back((table.*field)());
  }
  return values;
}

}  // namespace

// Looks in the current language, then in the reference; a term in neither gives an empty string
// and one warning. An empty term returns before anything is loaded.
std::string Localization::GetTranslation(std::string_view term) {
  if (term.empty()) return {};
  State& state = Loaded();
  for (const LocalizationTable* table : {state.current, state.reference}) {
    if (!table) continue;
    if (const std::string* text = table->Find(term)) return *text;
  }
  if (state.reportedMissing.find(term) == state.reportedMissing.end()) {
    state.reportedMissing.emplace(term);
    Engine::Log::Warning("[Localization] No translation of the term \"" + std::string(term) + "\"");
  }
  return {};
}

// Searches just the named language, even a disabled one, with no fallback and no warning. An
// unknown language and a missing term both give nullopt.
std::optional<std::string> Localization::FindTranslation(std::string_view term, std::string_view language) {
  const LocalizationTable* table = FindTable(Loaded(), language, false);
  const std::string* text = table ? table->Find(term) : nullptr;
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// Lists the current language's terms first and adds those only the reference has: A, B and then B,
// C give A, B, C.
std::vector<std::string> Localization::GetTermsList(std::string_view category) {
  State& state = Loaded();
  std::vector<std::string> terms;
  for (const LocalizationTable* table : {state.current, state.reference}) {
    if (!table) continue;
    for (std::string& term : table->TermsOf(category)) {
      if (std::find(terms.begin(), terms.end(), term) == terms.end()) terms.push_back(std::move(term));
    }
  }
  return terms;
}

std::string Localization::CurrentLanguage() {
  const LocalizationTable* current = Loaded().current;
  return current ? current->Name() : std::string();
}

std::string Localization::CurrentLanguageCode() {
  const LocalizationTable* current = Loaded().current;
  return current ? current->Code() : std::string();
}

bool Localization::SetCurrentLanguage(std::string_view nameOrCode) {
  State& state = Loaded();
  const LocalizationTable* table = FindTable(state, nameOrCode, true);
  if (!table) {
    std::string keeping = state.current ? "; keeping " + state.current->Name() : std::string();
    Engine::Log::Warning("[Localization] No enabled language \"" + std::string(nameOrCode) + "\"" + keeping);
    return false;
  }
  // A failed write is logged by AtomicFile; the language still changes for this run.
  Engine::AtomicFile::Write(StoredChoicePath(), table->Code() + "\n");
  // The choice is stored before this test, so confirming a language that came from the system
  // locale makes it the remembered one. No event is raised, as nothing changed.
  if (table == state.current) return true;
  state.current = table;
  // Raised after `current` is set, so handlers that fetch texts get the new language.
  state.languageChanged.Raise();
  return true;
}

std::vector<std::string> Localization::GetAllLanguages(bool skipDisabled) {
  return Languages(skipDisabled, &LocalizationTable::Name);
}

std::vector<std::string> Localization::GetAllLanguagesCode(bool skipDisabled) {
  return Languages(skipDisabled, &LocalizationTable::Code);
}

Engine::Event<>& Localization::OnLanguageChanged() {
  // Uses GetState, so subscribing does not load the tables. The event is part of the static State
  // and stays in place across Load and Reset.
  return GetState().languageChanged;
}

// Replaces all tables and chooses the language afresh. Handlers of languageChanged stay subscribed
// but are not called.
void Localization::Load(const std::filesystem::path& directory) {
  State& state = GetState();
  state.tables = ReadTables(directory);
  state.reportedMissing.clear();
  // ReadTables puts English first if it is there at all, so looking at the front table is enough.
  state.reference = state.tables.empty() || !EqualsIgnoringCase(state.tables.front().Code(), kReferenceCode)
                        ? nullptr
                        : &state.tables.front();
  // Comes after the reference is set, since the choice may fall back to it.
  state.current = ChooseLanguage(state);
  state.loaded = true;
  if (state.current) {
    Engine::Log::Info("[Localization] Language " + state.current->Name() + " (" + state.current->Code() +
                      ")");
  } else {
    Engine::Log::Error("[Localization] No language enabled; texts stay empty");
  }
}

// Drops the handlers too, unlike Load. The stored choice stays on disk and counts again at the
// next load.
void Localization::Reset() {
  State& state = GetState();
  state.loaded = false;
  state.tables.clear();
  state.current = nullptr;
  state.reference = nullptr;
  state.reportedMissing.clear();
  state.languageChanged.Clear();
}

}  // namespace Platform
