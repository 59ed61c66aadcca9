/*
 * Keeps the settings toggle and its sheet in step. Back, an outside press and the main panel's
 * hiding do not touch the sheet directly: they switch the toggle off, and its value change, bound
 * to OnCameraSettingsToggleValueChange, hides the sheet. UpdateContent works the other way,
 * setting the toggle from the sheet's state.
 */
#include "app/Common/Scripts/UI/TopBarPanel.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"

namespace Vantori::Common::UI {

void TopBarPanel::SetCameraSettingsPanel(CameraSettingsPanel* panel) {
  _cameraSettingsPanel = panel;
}

void TopBarPanel::OnCreate() {
  if (AbstractPanel* main = _mainPanel.Get()) {
    main->OnShow().Add(static_cast<AbstractPanel*>(this), &AbstractPanel::Show);
    main->OnHide().Add(this, &TopBarPanel::OnMainPanelHide);
  }
  // Kept so that OnUpdate can test presses against the toggle's area without a component lookup
  // each time.
  if (Engine::Toggle* toggle = _cameraSettingsToggle.Get())
    _cameraSettingsToggleRectTransform = toggle->Owner().GetComponent<Engine::RectTransform>();
  if (auto* back = GetComponent<AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &TopBarPanel::OnBackButton);
}

// The sheet goes too: left open, it would stay over the next screen with no top bar to close it.
void TopBarPanel::OnMainPanelHide(HideContinuation /*done*/) {
  TurnToggleOff();
  Hide();
}

void TopBarPanel::OnBackButton() {
  Engine::Toggle* toggle = _cameraSettingsToggle.Get();
  // With the sheet already closed, a back press does nothing here.
  if (toggle && toggle->IsOn()) toggle->SetIsOn(false);
}

void TopBarPanel::TurnToggleOff() {
  if (Engine::Toggle* toggle = _cameraSettingsToggle.Get()) toggle->SetIsOn(false);
}

void TopBarPanel::OnUpdate() {
  if (!Engine::Input::GetPointerDown()) return;
  AbstractPanel* sheet = _cameraSettingsPanel.Get();
  if (!sheet || !sheet->Owner().ActiveSelf()) return;
  const Engine::Vector2 point = Engine::Input::PointerPosition();
  const Engine::RectTransform* controls = _cameraSettingControlsRect.Get();
  const Engine::RectTransform* toggle = _cameraSettingsToggleRectTransform.Get();
  if (controls && controls->ContainsScreenPoint(point)) return;
  // A press on the toggle is left to the toggle itself; switching it off here first would let the
  // same click switch it on again and reopen the sheet.
  if (toggle && toggle->ContainsScreenPoint(point)) return;
  TurnToggleOff();
}

void TopBarPanel::OnCameraSettingsToggleValueChange(bool value) {
  AbstractPanel* sheet = _cameraSettingsPanel.Get();
  if (!sheet) return;
  if (value) {
    sheet->Show();
  } else {
    sheet->Hide();
  }
}

void TopBarPanel::OnHelpButtonClick() {
  if (auto* tutorial = GetScene().Find<TutorialPanel>(Engine::Inactive::Include)) tutorial->PlayTurorial();
}

void TopBarPanel::UpdateContent() {
  Engine::Toggle* toggle = _cameraSettingsToggle.Get();
  AbstractPanel* sheet = _cameraSettingsPanel.Get();
  // Set without notifying, because the value change would call Show or Hide on the sheet whose
  // state is only being mirrored. With no sheet, the toggle shows off.
  if (toggle) toggle->SetIsOnWithoutNotify(sheet && sheet->CurrentState() == State::Shown);
}

}  // namespace Vantori::Common::UI
