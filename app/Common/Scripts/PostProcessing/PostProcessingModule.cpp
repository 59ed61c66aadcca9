/*
 * Ties a camera effect to the scene: creation looks up the managers, enabling subscribes to their
 * events, and each camera frame passes through ProcessFrame into the subclass hooks. The manager
 * references are asked again where they are used, so a missing manager turns the step that needs
 * it into a no-op. Creation has to run before enabling, because the subscriptions go through the
 * references it fills. Storing, locking and restoring the camera share one settings key.
 */
#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/Extensions/TransformExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RectTransform.h"

namespace Vantori::Common::Postprocessing {

namespace {

constexpr const char* kClearShaderName = "Hidden/Clear";

// The collaborator of type T anywhere in the scene, inactive objects included; a missing one is
// logged, and the part of the module that needs it is left out.
template <class T>
T* FindCollaborator(const Engine::Scene& scene, const char* typeName) {
  T* found = scene.Find<T>(Engine::Inactive::Include);
  if (!found) {
    Engine::Log::Error(std::string("[PostProcessingModule] No ") + typeName +
                       " in the scene: what needs it is left out");
  }
  return found;
}

}  // namespace

PostProcessingModule::PostProcessingModule() = default;

PostProcessingModule::~PostProcessingModule() = default;

void PostProcessingModule::OnCreate() {
  const Engine::Scene& scene = GetScene();
  _deviceCameraManager = FindCollaborator<DeviceCameraManager>(scene, "DeviceCameraManager");
  _recordingManager = FindCollaborator<RecordingManager>(scene, "RecordingManager");
  _deviceOrientationManager =
      FindCollaborator<::Common::Scripts::UI::DeviceOrientationManager>(scene, "DeviceOrientationManager");
  _applicationManager = FindCollaborator<ApplicationManager>(scene, "ApplicationManager");
  _debugPanel = FindCollaborator<UI::DebugPanel>(scene, "DebugPanel");

  // The engine registers its own shaders, "Hidden/Clear" among them, before the first look-up. A
  // missing shader (Find has logged it) still gives a material, one that draws nothing.
  _clearMaterial = std::make_unique<Engine::Material>(Engine::Shader::Find(kClearShaderName));

  // Comes last because it reads _debugPanel. The call is virtual, so a subclass's BuildDebugMenu
  // already runs during creation and can use the collaborators and the clear material, but nothing
  // the subclass sets up after calling this base version.
  OnReset();
}

void PostProcessingModule::OnEnable() {
  // Each handler added here has its Remove in OnDisable; one without it would stay subscribed
  // while the module is disabled.
  if (auto* orientation = _deviceOrientationManager.Get()) {
    orientation->OnDeviceOrientationChange.Add(this, &PostProcessingModule::OnDeviceOrientationChange);
  }
  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnPreRecord.Add(this, &PostProcessingModule::OnPreRecord);
    recording->OnStartRecording.Add(this, &PostProcessingModule::OnStartRecording);
    recording->OnStopRecording.Add(this, &PostProcessingModule::OnStopRecording);
    recording->OnAbortRecording.Add(this, &PostProcessingModule::OnAbortRecording);
  }
}

void PostProcessingModule::OnDisable() {
  if (auto* orientation = _deviceOrientationManager.Get()) {
    orientation->OnDeviceOrientationChange.Remove(this, &PostProcessingModule::OnDeviceOrientationChange);
  }
  if (RecordingManager* recording = _recordingManager.Get()) {
    recording->OnPreRecord.Remove(this, &PostProcessingModule::OnPreRecord);
    recording->OnStartRecording.Remove(this, &PostProcessingModule::OnStartRecording);
    recording->OnStopRecording.Remove(this, &PostProcessingModule::OnStopRecording);
    recording->OnAbortRecording.Remove(this, &PostProcessingModule::OnAbortRecording);
  }
}

void PostProcessingModule::ProcessFrame(Engine::Texture* cameraFrame) {
  // The flag is set after both hooks, so IsInitialized is still false inside them. A null first
  // frame uses up this one-time set-up too, so a subclass that needs a real frame must catch up in
  // ProcessFrameInternal, as PassThroughModule does.
  if (!_isInitialized) {
    PerformInitialCamaraSetup();
    InitializeWithFrame(cameraFrame);
    _isInitialized = true;
  }
  ProcessFrameInternal(cameraFrame);
  // Stored after processing, so inside ProcessFrameInternal LastCameraFrame still gives the
  // previous frame.
  _lastCameraFrame = cameraFrame;
}

void PostProcessingModule::PrepareEffectWithReferenceImage() {
  _lastPrepareWithReferenceImageTimestamp = Engine::Time::RealtimeSinceStartup();
}

float PostProcessingModule::GetTimeSincePrepareEffectWithReferenceImageRequested() const {
  // A request made at 8 s and asked about at 10 s gives 2; with no request the stamp is still -1,
  // so the same moment gives 11.
  return Engine::Time::RealtimeSinceStartup() - _lastPrepareWithReferenceImageTimestamp;
}

void PostProcessingModule::OnStartRecording(StartRecordingResult result) {
  // Any other result leaves the camera alone, so a lock taken for the recording stays in force
  // while it runs.
  if (result == StartRecordingResult::Error) RestoreCameraSettingsToBeforeLocking();
}

void PostProcessingModule::OnStopRecording(StopRecordingResult result) {
  if (result == StopRecordingResult::Error) RestoreCameraSettingsToBeforeLocking();
}

void PostProcessingModule::OnAbortRecording(StopRecordingResult /*result*/) {
  RestoreCameraSettingsToBeforeLocking();
}

void PostProcessingModule::OnReset() {
  UI::DebugPanel* panel = _debugPanel.Get();
  if (!panel) return;
  Engine::RectTransform* root = panel->Root();
  if (!root) {
    Engine::Log::Warning("[PostProcessingModule] The debug panel has no root: no debug entries are built");
    return;
  }
  ::Common::Scripts::UI::TransformExtensions::RemoveAllChildrenImmediate(*root);
  // The old entries are removed by now, so a repeated OnReset rebuilds the list instead of
  // doubling it.
  BuildDebugMenu(root);
}

void PostProcessingModule::SetAllCameraModesToLockedWithoutStoring(bool overrideManualExposureIso) {
  // Stores nothing: a later restore goes back to what was last stored under the module's key, not
  // to the modes in force just before this call.
  if (DeviceCameraManager* camera = _deviceCameraManager.Get()) {
    camera->SetAllCameraModesToLocked(overrideManualExposureIso);
  }
}

void PostProcessingModule::StoreCurrentCameraValues() {
  if (DeviceCameraManager* camera = _deviceCameraManager.Get()) {
    camera->StoreCurrentCameraValues(Constants::CameraSettingsStoreKeyPostProcessingModule);
  }
}

void PostProcessingModule::SetAllCameraModesToLockedAndStorePreviousValues(bool overrideManualExposureIso) {
  if (DeviceCameraManager* camera = _deviceCameraManager.Get()) {
    camera->SetAllCameraModesToLockedAndStorePreviousValues(Constants::CameraSettingsStoreKeyPostProcessingModule,
                                                            overrideManualExposureIso);
  }
}

void PostProcessingModule::RestoreCameraSettingsToBeforeLocking() {
  if (DeviceCameraManager* camera = _deviceCameraManager.Get()) {
    // The same key as in both storing methods, so this undoes a lock whichever of them kept the
    // values.
    camera->RestoreCameraValuesAndPurge(Constants::CameraSettingsStoreKeyPostProcessingModule);
  }
}

void PostProcessingModule::RestoreCameraSettingsToBeforeLockingInitialSetup() {
  RestoreCameraSettingsToBeforeLocking();
}

}  // namespace Vantori::Common::Postprocessing
