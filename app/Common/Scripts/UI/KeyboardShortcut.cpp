/*
 * Turns a key press into a click by casting at the button's centre and raising the click only if
 * the front graphic belongs to this object.
 */
#include "app/Common/Scripts/UI/KeyboardShortcut.h"

#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRaycaster.h"

namespace Vantori::Common::UI {

void KeyboardShortcut::OnUpdate() {
  if (!Engine::Input::GetKeyDown(_key)) return;
  auto* button = GetComponent<Engine::Button>();
  auto* rect = GetComponent<Engine::RectTransform>();
  if (!button || !rect || !button->IsInteractable()) return;
  const auto corners = rect->GetWorldCorners();
  const Engine::Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  const Engine::Graphic* front = Engine::UiRaycaster::Raycast(GetScene(), centre);
  // The front graphic may be a child of the button, such as its text, so the walk goes up through
  // the parents until it meets this object.
  for (const Engine::SceneObject* hit = front ? &front->Owner() : nullptr; hit; hit = hit->Parent()) {
    if (hit == &Owner()) {
      button->OnClick().Raise();
      return;
    }
  }
}

}  // namespace Vantori::Common::UI
