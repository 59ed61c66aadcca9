#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"

namespace Engine {
class RectTransform;
class Toggle;
}  // namespace Engine

namespace Vantori::Common::UI {

class CameraSettingsPanel;

// The strip over the live picture with the settings toggle and the help button. It follows the main
// panel in and out, and closes the settings sheet on the back button or on a press anywhere outside
// the sheet. Main thread only.
class TopBarPanel : public AbstractPanel {
 public:
  // Bound to the toggle's value change: true shows the settings sheet, false hides it.
  void OnCameraSettingsToggleValueChange(bool value);
  // Bound to the help button: plays the tutorial again.
  void OnHelpButtonClick();
  void UpdateContent() override;

  // Set in the scene.
  void SetCameraSettingsToggle(Engine::Toggle* toggle) { _cameraSettingsToggle = toggle; }
  Engine::Toggle* CameraSettingsToggle() const { return _cameraSettingsToggle.Get(); }
  void SetMainPanel(AbstractPanel* panel) { _mainPanel = panel; }
  void SetCameraSettingsPanel(CameraSettingsPanel* panel);
  void SetCameraSettingControlsRect(Engine::RectTransform* rect) { _cameraSettingControlsRect = rect; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  void OnMainPanelHide(HideContinuation done);
  void OnBackButton();
  void TurnToggleOff();

  Engine::Ref<Engine::Toggle> _cameraSettingsToggle;
  Engine::Ref<AbstractPanel> _mainPanel;
  Engine::Ref<AbstractPanel> _cameraSettingsPanel;
  Engine::Ref<Engine::RectTransform> _cameraSettingControlsRect;
  Engine::Ref<Engine::RectTransform> _cameraSettingsToggleRectTransform;
};

}  // namespace Vantori::Common::UI
