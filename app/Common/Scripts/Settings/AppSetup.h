#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Common::Scripts::Settings {

// A settings asset that can add a list of interface parts to a scene, each copied under the parent
// set with it. Nothing in the app calls it by itself; it is there for the scene. A plain value.
class AppSetup {
 public:
  void SetUiControls(std::vector<Engine::Template> controls) { _uiControls = std::move(controls); }
  const std::vector<Engine::Template>& UiControls() const { return _uiControls; }
  // Where the copies go; the scene's root when none is set or it is gone.
  void SetParent(Engine::SceneObject* parent) { _parent = parent; }

  // Adds a copy of each part, in order.
  void SpawnUiControls(Engine::Scene& scene) const;

 private:
  std::vector<Engine::Template> _uiControls;
  Engine::Ref<Engine::SceneObject> _parent;
};

}  // namespace Common::Scripts::Settings
