/*
 * Moves a panel between shown and hidden by switching its object's activation, raising events and
 * recording the state. Show and Hide first cancel whatever call is pending; the delayed variants
 * schedule those two by the names registered in the constructor. The first frame sets the starting
 * state without raising the show or hide events.
 */
#include "app/Common/Scripts/UI/AbstractPanel.h"

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Vantori::Common::UI {

AbstractPanel::AbstractPanel() {
  // These names must match the strings given to Invoke and CancelInvoke below.
  RegisterInvocable("Show", [this] { Show(); });
  RegisterInvocable("Hide", [this] { Hide(); });
}

void AbstractPanel::CancelShowAndHide() {
  CancelInvoke("Hide");
  CancelInvoke("Show");
}

void AbstractPanel::ApplyHiddenActivation() {
  // Without deactivation on hide this activates the object, even one that was inactive before.
  Owner().SetActive(!_deactivateOnHide);
}

void AbstractPanel::Show() {
  CancelShowAndHide();
  UpdateContent();
  // Activating first lets the components on the object (the animator) subscribe before OnShow.
  Owner().SetActive(true);
  OnShowDebugOverride();
  _onShow.Raise();
  // Set last, so OnShow subscribers still see the state from before the show.
  _state = State::Shown;
}

void AbstractPanel::Hide() {
  CancelShowAndHide();
  if (Owner().ActiveInHierarchy()) {
    _onBeforeHide.Raise();
    OnHideDebugOverride();
    if (_onHide.Count() > 0) {
      // The state is Hidden at once; the object goes only when a subscriber says the hide is done.
      Engine::Ref<AbstractPanel> self(this);
      // The continuation may be called long after this returns, so it holds a reference it can
      // check rather than a bare pointer to the panel.
      _onHide.Raise([self] {
        if (AbstractPanel* panel = self.Get()) panel->ApplyHiddenActivation();
      });
      _state = State::Hidden;
      return;
    }
  }
  ApplyHiddenActivation();
  _state = State::Hidden;
}

void AbstractPanel::ShowDelayed(float delay) {
  // A panel already shown stays Shown while the repeated show waits.
  if (_state != State::Shown && _state != State::HiddenToShownDelayed) _state = State::HiddenToShownDelayed;
  CancelInvoke("Hide");
  Invoke("Show", delay);
}

void AbstractPanel::HideDelayed(float delay) {
  if (_state != State::Hidden && _state != State::ShownToHiddenDelayed) _state = State::ShownToHiddenDelayed;
  CancelInvoke("Show");
  Invoke("Hide", delay);
}

void AbstractPanel::ShowForDuration(float showDuration) {
  Show();
  // Must follow Show, which would cancel a hide scheduled before it.
  HideDelayed(showDuration);
}

void AbstractPanel::SetInteractable(bool interactable) {
  // Looked up afresh: the group may have been added since the cache was filled.
  if (auto* group = GetComponent<Engine::CanvasGroup>()) group->SetInteractable(interactable);
}

void AbstractPanel::OnFirstFrame() {
  UpdateContent();
  Owner().SetActive(!(_startsHidden && _deactivateOnHide));
  // Set after the activation, because deactivating the object can run OnDisable, which writes the
  // state too.
  _state = _startsHidden ? State::Hidden : State::Shown;
}

void AbstractPanel::OnDisable() {
  _state = State::Hidden;
}

std::string_view EnumName(AbstractPanel::State state) {
  switch (state) {
    case AbstractPanel::State::None:
      return "None";
    case AbstractPanel::State::Hidden:
      return "Hidden";
    case AbstractPanel::State::Shown:
      return "Shown";
    case AbstractPanel::State::HiddenToShownDelayed:
      return "HiddenToShownDelayed";
    case AbstractPanel::State::ShownToHiddenDelayed:
      return "ShownToHiddenDelayed";
  }
  return "Unknown";
}

}  // namespace Vantori::Common::UI
