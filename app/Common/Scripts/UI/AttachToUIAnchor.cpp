/*
 * Reparents the object once, at creation, by scanning the scene's rectangle transforms for the
 * configured name.
 */
#include "app/Common/Scripts/UI/AttachToUIAnchor.h"

#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI {

void AttachToUIAnchor::OnCreate() {
  AttachToAnchhor(_anchorName);
}

void AttachToUIAnchor::AttachToAnchhor(const std::string& name) {
  // Stays null when nothing matches, and SetParent then receives that null; the loop stops at the
  // first match.
  Engine::RectTransform* anchor = nullptr;
  for (Engine::RectTransform* rect : GetScene().FindAll<Engine::RectTransform>(Engine::Inactive::Include)) {
    // An object cannot hang from itself or its own descendants.
    if (rect->Owner().Name() == name && !rect->Owner().IsChildOf(Owner())) {
      anchor = rect;
      break;
    }
  }
  GetTransform().SetParent(anchor);
}

}  // namespace Common::Scripts::UI
