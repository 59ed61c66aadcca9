#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace Common::Scripts {

// Switches a group of objects on and off with its own: every target is activated when this component
// is enabled and deactivated when it is disabled. Main thread; the targets belong to the scene.
class ConstraintActiveState : public Engine::Component {
 public:
  // Scene setting.
  const std::vector<Engine::Ref<Engine::SceneObject>>& Targets() const { return _targets; }
  void SetTargets(std::vector<Engine::Ref<Engine::SceneObject>> targets) { _targets = std::move(targets); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetTargetsActive(bool active);

  std::vector<Engine::Ref<Engine::SceneObject>> _targets;
};

}  // namespace Common::Scripts
