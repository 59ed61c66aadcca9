/*
 * Passes the bar's two buttons on to managers and panels that are looked up once, on creation.
 * Each one is checked again on use, so a missing one skips its own step and the others still run.
 */
#include "app/Common/Scripts/UI/ControlBarPanelBase.h"

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "engine/core/Scene.h"

namespace Vantori::Common::UI {

void ControlBarPanelBase::OnCreate() {
  const Engine::Scene& scene = GetScene();
  mainPanel = scene.Find<MainPanel>(Engine::Inactive::Include);
  recordingPanel = scene.Find<RecordingPanel>(Engine::Inactive::Include);
  recordingManager = scene.Find<RecordingManager>(Engine::Inactive::Include);
  deviceCameraManager = scene.Find<DeviceCameraManager>(Engine::Inactive::Include);
}

void ControlBarPanelBase::OnCameraSwitchButtonClick() {
  if (DeviceCameraManager* camera = deviceCameraManager.Get()) camera->SwitchCamera();
}

void ControlBarPanelBase::OnPreRecordButtonClick() {
  // PreRecord comes first, so the manager has been told to prepare before the recording panel is
  // shown.
  if (RecordingManager* recording = recordingManager.Get()) recording->PreRecord();
  if (MainPanel* main = mainPanel.Get()) main->Hide();
  if (RecordingPanel* panel = recordingPanel.Get()) panel->Show();
}

}  // namespace Vantori::Common::UI
