/*
 * Shows one of two sets of hints, and ties the panel's own showing and hiding to the main panel's
 * events from creation to destruction.
 */
#include "app/Common/Scripts/UI/SceneInstructionsPanel.h"

#include "app/Common/Scripts/UI/MainPanel.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Common::UI {

void SceneInstructionsPanel::SetInstructionsWithBackground(bool hasBackground) {
  if (Engine::SceneObject* hints = _backgroundInstructions.Get()) hints->SetActive(hasBackground);
  if (Engine::SceneObject* hints = _noBackgroundInstructions.Get()) hints->SetActive(!hasBackground);
}

void SceneInstructionsPanel::OnCreate() {
  // The search includes inactive objects, so a main panel that is still hidden at this point is
  // found and its first show is not missed.
  _mainPainel = GetScene().Find<MainPanel>(Engine::Inactive::Include);
  if (MainPanel* main = _mainPainel.Get()) {
    main->OnShow().Add(static_cast<AbstractPanel*>(this), &AbstractPanel::Show);
    main->OnHide().Add(this, &SceneInstructionsPanel::OnMainPanelHide);
  }
}

void SceneInstructionsPanel::OnDestroy() {
  if (MainPanel* main = _mainPainel.Get()) {
    // Each removal names the same object and method as its Add in OnCreate.
    main->OnShow().Remove(static_cast<AbstractPanel*>(this), &AbstractPanel::Show);
    main->OnHide().Remove(this, &SceneInstructionsPanel::OnMainPanelHide);
  }
}

void SceneInstructionsPanel::OnMainPanelHide(HideContinuation /*done*/) {
  Hide();
}

}  // namespace Vantori::Common::UI
