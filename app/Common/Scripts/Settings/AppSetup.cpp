/*
 * Spawns a copy of each listed template in list order, under the parent that is set at that
 * moment.
 */
#include "app/Common/Scripts/Settings/AppSetup.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Common::Scripts::Settings {

void AppSetup::SpawnUiControls(Engine::Scene& scene) const {
  for (const Engine::Template& control : _uiControls) scene.Spawn(control, _parent.Get());
}

}  // namespace Common::Scripts::Settings
