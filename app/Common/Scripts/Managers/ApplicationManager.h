#pragma once

#include <functional>
#include <string_view>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vantori::Common::UI {
class UiManager;
}

namespace Vantori::Common {

class DeviceCameraManager;

// The component that drives the app from launch to the live camera screen: splash, consent, the
// camera and microphone permissions, the tutorial on the first start, the camera start and the main
// panel. Afterwards it keeps the frame rate at the app's target, brings the main panel back when a
// recording fails, and offers the debug panels of the effect's debug menu, which this app can hide but
// never shows (each allowed test answers false). Dialog and permission answers come on later frames;
// a manager gone by then ignores them. Main thread only.
class ApplicationManager : public Engine::Component {
 public:
  using StartRecordingResult = RecordingManager::StartRecordingResult;
  using StopRecordingResult = RecordingManager::StopRecordingResult;

  void InitializeCamera();
  void PlayTutorial();
  // The answer is not used: the start goes on to the tutorial with or without the microphone.
  void PlayTutorialDelayed(bool value);

  // Shows the consent dialog unless consent is stored; the labels are set either way.
  void RequestAgreementOnPrivacyAndTerms();
  void RequestMicrophonePermission();
  // `onAfterPermissionRequested` (may be empty) receives whether the microphone may be used.
  void RequestMicrophonePermission(std::function<void(bool)> onAfterPermissionRequested);
  void ShowCameraPermissionDeniedAlert();
  void ShowCameraPermissionDeniedAlert_DontAskAgain();
  void ShowMicrophonePermissionDeniedAlert();
  // A fault of the bridge is logged, and the app goes on.
  void OpenApplicationSettings();

  bool Force60FpsApplicationFrameRate() const { return _force60FpsApplicationFrameRate; }
  void SetForce60FpsApplicationFrameRate(bool force) { _force60FpsApplicationFrameRate = force; }
  bool Force60DesiredCameraFrameRate() const { return _force60DesiredCameraFrameRate; }
  void SetForce60DesiredCameraFrameRate(bool force) { _force60DesiredCameraFrameRate = force; }

  // Asked afresh at every call: the user may change it in the system settings at any time.
  bool GetHasUserAuthorizedMicrophoneAccess() const;

  // The debug panels are for developers: allowed only when the app was started with the switch for
  // them (solvey --debug-panels), which is off in every user's app.
  bool IsMainDebugPanelAllowed() const { return DebugPanelsAllowed(); }
  bool IsCameraDebugPanelAllowed() const { return DebugPanelsAllowed(); }
  bool IsFpsCounterPanelAllowed() const { return DebugPanelsAllowed(); }
  // The developer switch, for the whole process; set before the scene is built.
  static bool DebugPanelsAllowed();
  static void SetDebugPanelsAllowed(bool allowed);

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
  void OnFirstFrame() override;
  void OnUpdate() override;
  // Runs between the splash and the camera permission; the start waits until it ends. A variant may
  // show something here.
  virtual Engine::Routine BeforeCameraPermissionRequest();
  virtual void OnStartRecording(StartRecordingResult result);
  virtual void OnStopRecording(StopRecordingResult result);

 private:
  Engine::Routine StartSequence();
  Engine::Routine PlayTutorialCoroutine();
  Engine::Routine InitializeCameraCoroutine();
  void RequestCameraPermission();
  void SwitchRecordingToMicrophone();
  // The one-button alert of a refused permission: its button opens the settings and then, when given,
  // makes the delayed call `afterSettings`; dismissing it quits the app.
  void ShowGoToSettingsAlert(std::string_view titleTerm, std::string_view messageTerm,
                             const char* afterSettings);
  void ReturnToMainPanel();

  Engine::Ref<UI::UiManager> _uiManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<RecordingManager> _recordingManager;
  bool _initialized = false;
  bool _initializingCamera = false;
  bool _force60FpsApplicationFrameRate = false;
  bool _force60DesiredCameraFrameRate = false;
};

}  // namespace Vantori::Common
