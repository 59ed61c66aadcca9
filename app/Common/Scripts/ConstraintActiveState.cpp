#include "app/Common/Scripts/ConstraintActiveState.h"

#include <string>

#include "engine/core/Log.h"

namespace Common::Scripts {

void ConstraintActiveState::OnEnable() {
  SetTargetsActive(true);
}

void ConstraintActiveState::OnDisable() {
  SetTargetsActive(false);
}

void ConstraintActiveState::SetTargetsActive(bool active) {
  for (std::size_t i = 0; i < _targets.size(); ++i) {
    if (Engine::SceneObject* target = _targets[i].Get()) {
      target->SetActive(active);
    } else if (active) {
      // Only worth a word when the group is meant to come on: targets also go with the scene's end.
      Engine::Log::Warning("[ConstraintActiveState] '" + Name() + "' target " + std::to_string(i) +
                           " is missing; the others still follow");
    }
  }
}

}  // namespace Common::Scripts
