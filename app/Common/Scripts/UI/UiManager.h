#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vantori::Common::UI {

class AbstractPanel;

// The registry of panels by the names of their scene objects: every panel on the manager's object and
// below it (inactive ones included) when the manager is created; not updated afterwards. Names must be
// unique: a repeated name is logged as an error and ends the registration there. Main thread only.
class UiManager : public Engine::Component {
 public:
  // Null for a name that is not registered or a panel that has been destroyed.
  AbstractPanel* GetPanel(std::string_view panelName) const;
  // Whether the panel's object is active by its own flag; false for an unknown name.
  bool IsPanelActiveSelf(std::string_view panelName) const;
  // Unknown names are ignored.
  void ShowPanel(std::string_view panelName) const;
  void HidePanel(std::string_view panelName) const;

 protected:
  void OnCreate() override;

 private:
  std::map<std::string, Engine::Ref<AbstractPanel>, std::less<>> _panelsDict;
};

}  // namespace Vantori::Common::UI
