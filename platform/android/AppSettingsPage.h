#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"

namespace Platform {

// What the system's page for the app shows: its title and package name, a switch for each runtime
// permission the app uses, and a back control. The switches show Permissions and change it as the user
// would in the system settings; back and Escape close the page through AppSettingsScreen. Main thread.
class AppSettingsPage : public Engine::Component {
 public:
  // New root objects of `scene`: the page and the event system that makes it answer the pointer.
  static AppSettingsPage& Build(Engine::Scene& scene, const std::string& packageName);

 protected:
  // Follows the permissions, whatever changed them.
  void OnUpdate() override;

 private:
  struct Switch {
    const char* permission = nullptr;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::SceneObject> knob;
  };

  void AddPermissionRow(Engine::SceneObject& list, const char* label, const char* switchName, int row);
  // The switch as Permissions has it, the knob at the end of its state.
  static void Show(const Switch& control);

  std::array<Switch, 2> switches_;
};

}  // namespace Platform
