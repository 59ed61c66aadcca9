/*
 * Reads and writes the remembered answers as one JSON object, translating each through its stored
 * word. Load keeps whatever entries it can read, while Save rewrites the whole file from the map
 * it is given, so entries missing from that map are lost.
 */
#include "platform/permissions/PermissionStore.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AtomicFile.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace Platform {

std::filesystem::path PermissionStore::FilePath() {
  return Engine::Preferences::Directory() / "permissions.json";
}

PermissionStore::Answers PermissionStore::Load() {
  Answers answers;
  const std::filesystem::path path = FilePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) return answers;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, broken text, an empty file included, yields a discarded value, which
  // fails the object test below.
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    Engine::Log::Warning(Engine::Format(
        "Permissions: {0} is not readable; every permission will be asked again", path.string()));
    return answers;
  }
  for (const auto& [name, value] : json.items()) {
    // The type is checked first because get would throw on a value that is not a string.
    const auto answer = value.is_string() ? FromStoredWord(value.get<std::string>()) : std::nullopt;
    if (answer) {
      answers.emplace(name, *answer);
    } else {
      Engine::Log::Warning(
          Engine::Format("Permissions: dropped the stored answer of \"{0}\": {1}", name, value.dump()));
    }
  }
  return answers;
}

bool PermissionStore::Save(const Answers& answers) {
  nlohmann::json json = nlohmann::json::object();
  for (const auto& [name, answer] : answers) json[name] = std::string(ToStoredWord(answer));
  return Engine::AtomicFile::Write(FilePath(), json.dump(2) + "\n");
}

}  // namespace Platform
