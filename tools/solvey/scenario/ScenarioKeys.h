#pragma once

#include <optional>
#include <string_view>

#include "engine/core/KeyCode.h"

namespace Scenarios {

// The keys a scenario's `key` step can press, by the names the file gives them: escape (or back, the
// phone's back button), return (or enter), space, tab, backspace, delete, the four arrows by direction,
// and a lower-case letter or a digit by itself.
class ScenarioKeys {
 public:
  static std::optional<Engine::KeyCode> Parse(std::string_view name);
};

}  // namespace Scenarios
