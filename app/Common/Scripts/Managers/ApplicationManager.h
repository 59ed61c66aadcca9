#pragma once

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vantori::Common::UI {
class UiManager;
}

namespace Vantori::Common {

// The component that drives the app from launch to the live camera screen. Here: the debug panels
// of the effect's debug menu, which this app can hide but never shows (each allowed test answers
// false), the frame-rate flags and microphone permission the recording reads, and the way back to
// the main panel when a recording fails. Main thread only.
class ApplicationManager : public Engine::Component {
 public:
  using StartRecordingResult = RecordingManager::StartRecordingResult;
  using StopRecordingResult = RecordingManager::StopRecordingResult;

  bool Force60FpsApplicationFrameRate() const { return _force60FpsApplicationFrameRate; }
  void SetForce60FpsApplicationFrameRate(bool force) { _force60FpsApplicationFrameRate = force; }
  bool Force60DesiredCameraFrameRate() const { return _force60DesiredCameraFrameRate; }
  void SetForce60DesiredCameraFrameRate(bool force) { _force60DesiredCameraFrameRate = force; }

  // Asked afresh at every call: the user may change it in the system settings at any time.
  bool GetHasUserAuthorizedMicrophoneAccess() const;

  bool IsMainDebugPanelAllowed() const { return false; }
  bool IsCameraDebugPanelAllowed() const { return false; }
  bool IsFpsCounterPanelAllowed() const { return false; }

  void ShowMainDebugPanel();
  void ShowCameraDebugPanel();
  void ShowFpsCounterPanel();
  void HideMainDebugPanel();
  void HideCameraDebugPanel();
  void HideFPSCounterPanel();
  bool IsMainDebugPanelActiveSelf() const;
  bool IsCameraDebugPanelActiveSelf() const;
  bool IsFpsCounterPanelActiveSelf() const;
  void ToggleMainDebugPanel();
  void ToggleCameraDebugPanel();
  void ToggleFpsCounterPanel();

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  virtual void OnStartRecording(StartRecordingResult result);
  virtual void OnStopRecording(StopRecordingResult result);

 private:
  void ReturnToMainPanel();

  Engine::Ref<UI::UiManager> _uiManager;
  Engine::Ref<RecordingManager> _recordingManager;
  bool _force60FpsApplicationFrameRate = false;
  bool _force60DesiredCameraFrameRate = false;
};

}  // namespace Vantori::Common
