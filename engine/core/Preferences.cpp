#include "engine/core/Preferences.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

using Json = nlohmann::json;

constexpr const char* kFileName = "preferences.json";

struct Store {
  std::optional<std::filesystem::path> directory;
  bool loaded = false;
  // A failed write leaves the file behind the values in memory; the next change writes again.
  bool unsaved = false;
  std::map<std::string, int, std::less<>> values;
};

Store& GetStore() {
  static Store store;
  return store;
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return std::filesystem::current_path();
}

std::filesystem::path DefaultDirectory() {
  // A relative XDG_CONFIG_HOME is invalid by the XDG rules and is ignored like an unset one.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return std::filesystem::path(config) / "solvey";
  }
  return HomeFolder() / ".config" / "solvey";
}

std::string UtcTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  ::gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

// Keeps a damaged file under a name of its own, so whatever it held can still be recovered by hand.
std::string MoveAside(const std::filesystem::path& file) {
  const std::string base = file.string() + ".corrupt-" + UtcTimestamp();
  std::filesystem::path aside = base;
  std::error_code error;
  for (int n = 1; std::filesystem::exists(aside, error); ++n) aside = base + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, error);
  if (error) return fmt::format("could not move it aside: {}", error.message());
  return fmt::format("moved aside to {}", aside.string());
}

std::optional<std::string> ReadFile(const std::filesystem::path& file, std::string& reason) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot be opened";
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    reason = "cannot be read";
    return std::nullopt;
  }
  return std::move(text).str();
}

bool IsInt32(const Json& value) {
  if (value.is_number_integer() && value.is_number_unsigned()) {
    return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
  }
  return false;
}

// Parses the stored object. Returns the reason the file cannot be trusted as a whole, or nothing; values
// of the wrong type are dropped and named in the reason while the others are kept.
std::optional<std::string> Parse(const std::string& text, std::map<std::string, int, std::less<>>& values) {
  const Json document = Json::parse(text, nullptr, false);
  if (document.is_discarded()) return text.empty() ? "the file is empty" : "not valid JSON";
  if (!document.is_object()) return "not a JSON object";
  std::vector<std::string> skipped;
  for (const auto& [key, value] : document.items()) {
    if (IsInt32(value)) {
      values[key] = value.get<int>();
    } else {
      skipped.push_back(Json(key).dump());
    }
  }
  if (skipped.empty()) return std::nullopt;
  return fmt::format("values that are not 32-bit integers were skipped: {}", fmt::join(skipped, ", "));
}

void Save(Store& store) {
  Json document = Json::object();
  for (const auto& [key, value] : store.values) document[key] = value;
  store.unsaved = !AtomicFile::Write(Preferences::FilePath(), document.dump(2) + "\n");
}

void Load(Store& store) {
  store.loaded = true;
  store.unsaved = false;
  store.values.clear();
  const std::filesystem::path file = Preferences::FilePath();

  // A temporary file left by a crash before its rename is an unfinished write: the old file wins.
  std::error_code error;
  const std::filesystem::path temporary = AtomicFile::TemporaryPathFor(file);
  if (std::filesystem::remove(temporary, error)) {
    Log::Info(fmt::format("[Preferences] Removed the unfinished write {}", temporary.string()));
  }

  if (!std::filesystem::exists(file, error)) return;
  std::string reason;
  std::optional<std::string> text = ReadFile(file, reason);
  std::optional<std::string> problem = text ? Parse(*text, store.values) : std::optional(reason);
  if (!problem) return;
  Log::Warning(fmt::format("[Preferences] {} is damaged ({}); {}", file.string(), *problem, MoveAside(file)));
  // The values that could be read stay stored, the damaged original is kept beside them.
  if (!store.values.empty()) Save(store);
}

Store& Loaded() {
  Store& store = GetStore();
  if (!store.loaded) Load(store);
  return store;
}

bool IsStorableKey(std::string_view key) {
  // The file is JSON, which holds only UTF-8 text; other bytes would come back as a different key.
  try {
    (void)Json(std::string(key)).dump();
    return true;
  } catch (const Json::type_error&) {
    Log::Warning("[Preferences] Refused a key that is not UTF-8 text");
    return false;
  }
}

}  // namespace

int Preferences::GetInt(std::string_view key, int defaultValue) {
  const Store& store = Loaded();
  const auto found = store.values.find(key);
  return found != store.values.end() ? found->second : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
  if (!IsStorableKey(key)) return;
  Store& store = Loaded();
  const auto found = store.values.find(key);
  if (found != store.values.end() && found->second == value && !store.unsaved) return;
  store.values.insert_or_assign(std::string(key), value);
  Save(store);
}

bool Preferences::HasKey(std::string_view key) {
  return Loaded().values.contains(key);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& store = Loaded();
  const auto found = store.values.find(key);
  if (found == store.values.end() && !store.unsaved) return;
  if (found != store.values.end()) store.values.erase(found);
  Save(store);
}

void Preferences::DeleteAll() {
  Store& store = Loaded();
  store.values.clear();
  Save(store);
}

void Preferences::SetDirectory(std::filesystem::path directory) {
  Store& store = GetStore();
  store.directory = directory.empty() ? std::nullopt : std::optional(std::move(directory));
  store.loaded = false;
  store.unsaved = false;
  store.values.clear();
}

std::filesystem::path Preferences::Directory() {
  const Store& store = GetStore();
  return store.directory ? *store.directory : DefaultDirectory();
}

std::filesystem::path Preferences::FilePath() {
  return Directory() / kFileName;
}

}  // namespace Engine
