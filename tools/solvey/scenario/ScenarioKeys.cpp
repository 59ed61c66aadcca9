/*
 * Turns a key's name into its key code: first by exact match against a fixed table in which two
 * names may share one code, then by taking a single lower-case letter or digit as its own code.
 * Matching is case-sensitive, so "Tab" and "A" both yield nothing.
 */
#include "tools/solvey/scenario/ScenarioKeys.h"

#include <array>

namespace Scenarios {

namespace {

struct KeyName {
  std::string_view name;
  Engine::KeyCode key;
};

// The size has to match the rows: a spare entry would have an empty name, which Parse would match
// to an empty text.
constexpr std::array<KeyName, 12> kKeyNames{{
    {"escape", Engine::KeyCode::Escape},
    {"back", Engine::KeyCode::Escape},
    {"return", Engine::KeyCode::Return},
    {"enter", Engine::KeyCode::Return},
    {"space", Engine::KeyCode::Space},
    {"tab", Engine::KeyCode::Tab},
    {"backspace", Engine::KeyCode::Backspace},
    {"delete", Engine::KeyCode::Delete},
    {"up", Engine::KeyCode::UpArrow},
    {"down", Engine::KeyCode::DownArrow},
    {"left", Engine::KeyCode::LeftArrow},
    {"right", Engine::KeyCode::RightArrow},
}};

}  // namespace

std::optional<Engine::KeyCode> ScenarioKeys::Parse(std::string_view name) {
  for (const KeyName& entry : kKeyNames) {
    if (name == entry.name) return entry.key;
  }
  // The key codes of letters are their lower-case characters, those of digits the digits.
  if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9')))
    return static_cast<Engine::KeyCode>(name[0]);
  return std::nullopt;
}

}  // namespace Scenarios
