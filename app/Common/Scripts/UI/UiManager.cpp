/*
 * Fills a map of panels on creation and answers requests by name from it; showing, hiding and the
 * active check go through GetPanel and treat its null as nothing to do or false.
 */
#include "app/Common/Scripts/UI/UiManager.h"

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Common::UI {

void UiManager::OnCreate() {
  for (AbstractPanel* panel : Owner().GetComponentsInChildren<AbstractPanel>(Engine::Inactive::Include)) {
    const std::string& name = panel->Owner().Name();
    // The first panel of a name stays: from A, B, A, C only the first A and B are registered. The
    // key is a copy, so renaming an object later does not change its entry.
    if (!_panelsDict.try_emplace(name, panel).second) {
      Engine::Log::Error("[UiManager] A panel named '" + name +
                         "' is already registered; it and the panels after it are not registered");
      return;
    }
  }
}

AbstractPanel* UiManager::GetPanel(std::string_view panelName) const {
  auto it = _panelsDict.find(panelName);
  return it != _panelsDict.end() ? it->second.Get() : nullptr;
}

bool UiManager::IsPanelActiveSelf(std::string_view panelName) const {
  const AbstractPanel* panel = GetPanel(panelName);
  return panel && panel->Owner().ActiveSelf();
}

void UiManager::ShowPanel(std::string_view panelName) const {
  if (AbstractPanel* panel = GetPanel(panelName)) panel->Show();
}

void UiManager::HidePanel(std::string_view panelName) const {
  if (AbstractPanel* panel = GetPanel(panelName)) panel->Hide();
}

}  // namespace Vantori::Common::UI
