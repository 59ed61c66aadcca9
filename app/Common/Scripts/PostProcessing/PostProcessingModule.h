#pragma once

#include <memory>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture.h"

namespace Engine {
class Material;
class RectTransform;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Common::Scripts::UI {
class BackgroundImageData;
}

namespace Vantori::Common {
class ApplicationManager;
class DeviceCameraManager;
}  // namespace Vantori::Common

namespace Vantori::Common::UI {
class DebugPanel;
}

namespace Vantori::Common::Postprocessing {

// The base of every per-frame camera effect. The camera manager makes one from a template and hands
// it every frame; the first frame runs the one-time set-up before it is processed. The base follows
// the device orientation and the recording events into overridable hooks, keeps the time of the last
// reference-image request, and locks the camera's automatic modes for a recording and restores them
// under one fixed key. It draws nothing itself and never announces an output: a subclass does, by
// raising OnInitialized once its output texture exists. Main thread only.
class PostProcessingModule : public Engine::Component {
 public:
  using StartRecordingResult = RecordingManager::StartRecordingResult;
  using StopRecordingResult = RecordingManager::StopRecordingResult;
  using DeviceOrientation = ::Common::Scripts::UI::DeviceOrientation;

  ~PostProcessingModule() override;

  // Raised by the subclass with its output texture; starts with one do-nothing subscriber.
  Engine::Event<Engine::RenderTexture*> OnInitialized{[](Engine::RenderTexture*) {}};

  // Whether the effect is applied to the frames. Hides the component's own SetEnabled: enable the
  // component through Engine::Component::SetEnabled.
  void SetEnabled(bool enabled) { _isEnabled = enabled; }
  bool IsEnabled() const { return _isEnabled; }
  bool IsInitialized() const { return _isInitialized; }
  // The frame of the latest ProcessFrame; null before the first.
  Engine::Texture* LastCameraFrame() const { return _lastCameraFrame.Get(); }

  void ProcessFrame(Engine::Texture* cameraFrame);

  virtual void OnAfterCameraFacingChanged() {}
  virtual void InvalidateCurrentReferenceImage() {}
  // Keeps the request time; an override calls this first.
  virtual void PrepareEffectWithReferenceImage();
  virtual void SetBackgroundImageData(const ::Common::Scripts::UI::BackgroundImageData& /*data*/) {}
  virtual bool IsReferenceImageAlreadyProvided() { return false; }
  // A copy of the current frame for the caller to own; this app's effects have none to give.
  virtual Engine::Texture2D* GrabCurrentFrame() { return nullptr; }

  // Clears the debug panel's entries and builds this effect's.
  virtual void OnReset();

  float GetLastPrepareWithReferenceImageTimestamp() const { return _lastPrepareWithReferenceImageTimestamp; }
  // Real time since start minus the request time: the time since start plus 1 before any request.
  float GetTimeSincePrepareEffectWithReferenceImageRequested() const;

 protected:
  // Every effect is a subclass.
  PostProcessingModule();

  // Finds the collaborators, makes the clear material and builds the debug entries; an override
  // calls this first.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  virtual void PerformInitialCamaraSetup() {}
  virtual void InitializeWithFrame(Engine::Texture* /*cameraFrame*/) {}
  virtual void ProcessFrameInternal(Engine::Texture* /*cameraFrame*/) {}
  virtual void OnDeviceOrientationChange(DeviceOrientation /*orientation*/) {}
  virtual void OnPreRecord() {}
  // A failed start or stop puts the camera back as it was before the lock; an override calls this
  // first.
  virtual void OnStartRecording(StartRecordingResult result);
  virtual void OnStopRecording(StopRecordingResult result);
  virtual void BuildDebugMenu(Engine::RectTransform* /*root*/) {}

  // An aborted recording always puts the camera back.
  void OnAbortRecording(StopRecordingResult result);

  void SetAllCameraModesToLockedWithoutStoring(bool overrideManualExposureIso);
  void StoreCurrentCameraValues();
  void SetAllCameraModesToLockedAndStorePreviousValues(bool overrideManualExposureIso);
  void RestoreCameraSettingsToBeforeLocking();
  void RestoreCameraSettingsToBeforeLockingInitialSetup();

  // Found on creation, inactive objects included; a missing one is logged and its part left out.
  Engine::Ref<RecordingManager> _recordingManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<::Common::Scripts::UI::DeviceOrientationManager> _deviceOrientationManager;
  Engine::Ref<ApplicationManager> _applicationManager;
  Engine::Ref<UI::DebugPanel> _debugPanel;
  std::unique_ptr<Engine::Material> _clearMaterial;

 private:
  Engine::Ref<Engine::Texture> _lastCameraFrame;
  bool _isEnabled = false;
  bool _isInitialized = false;
  float _lastPrepareWithReferenceImageTimestamp = -1.0f;
};

}  // namespace Vantori::Common::Postprocessing
