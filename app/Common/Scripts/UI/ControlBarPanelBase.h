#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"

namespace Vantori::Common {
class DeviceCameraManager;
class RecordingManager;
class RecordingPanel;
}  // namespace Vantori::Common

namespace Vantori::Common::UI {

class MainPanel;

// The main screen's bar shared by the camera apps: the camera switch and the pre-record button, which
// hands the user over to the recording screen. The collaborators are found on creation and kept for
// the variants' bars. Main thread only.
class ControlBarPanelBase : public AbstractPanel {
 public:
  // Bound to the camera switch button.
  void OnCameraSwitchButtonClick();
  // Bound to the pre-record button: prepares the take, then the recording screen replaces the main one.
  virtual void OnPreRecordButtonClick();

 protected:
  // Finds the collaborators, inactive objects included; an override calls this first.
  void OnCreate() override;

  Engine::Ref<MainPanel> mainPanel;
  Engine::Ref<RecordingPanel> recordingPanel;
  Engine::Ref<RecordingManager> recordingManager;
  Engine::Ref<DeviceCameraManager> deviceCameraManager;
};

}  // namespace Vantori::Common::UI
