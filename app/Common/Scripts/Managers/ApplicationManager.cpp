#include "app/Common/Scripts/Managers/ApplicationManager.h"

#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "platform/permissions/Permissions.h"

namespace Vantori::Common {

namespace {

constexpr const char* kMicrophonePermission = "android.permission.RECORD_AUDIO";

}  // namespace

void ApplicationManager::OnCreate() {
  _uiManager = GetScene().Find<UI::UiManager>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
}

void ApplicationManager::OnEnable() {
  if (!_recordingManager) return;
  _recordingManager->OnStartRecording.Add(this, &ApplicationManager::OnStartRecording);
  _recordingManager->OnStopRecording.Add(this, &ApplicationManager::OnStopRecording);
}

void ApplicationManager::OnDisable() {
  if (!_recordingManager) return;
  _recordingManager->OnStartRecording.Remove(this, &ApplicationManager::OnStartRecording);
  _recordingManager->OnStopRecording.Remove(this, &ApplicationManager::OnStopRecording);
}

bool ApplicationManager::GetHasUserAuthorizedMicrophoneAccess() const {
  return Platform::Permissions::HasUserAuthorizedPermission(kMicrophonePermission);
}

void ApplicationManager::OnStartRecording(StartRecordingResult result) {
  if (result != StartRecordingResult::Error) return;
  Engine::Log::Info("[ApplicationManager] Handled Start Recording Error");
  ReturnToMainPanel();
}

void ApplicationManager::OnStopRecording(StopRecordingResult result) {
  if (result != StopRecordingResult::Error) return;
  Engine::Log::Info("[ApplicationManager] Handled Stop Recording Error");
  ReturnToMainPanel();
}

void ApplicationManager::ReturnToMainPanel() {
  if (!_uiManager) return;
  _uiManager->HidePanel(UiConstants::PostRecordingPanelName);
  _uiManager->ShowPanel(UiConstants::MainPanelName);
}

void ApplicationManager::ShowMainDebugPanel() {
  HideCameraDebugPanel();
  if (IsMainDebugPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::DebugPanelName);
}

void ApplicationManager::ShowCameraDebugPanel() {
  HideMainDebugPanel();
  if (IsCameraDebugPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::CameraDebugPanelName);
}

void ApplicationManager::ShowFpsCounterPanel() {
  if (IsFpsCounterPanelAllowed() && _uiManager) _uiManager->ShowPanel(UiConstants::DebugFpsCounterPanelName);
}

void ApplicationManager::HideMainDebugPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::DebugPanelName);
}

void ApplicationManager::HideCameraDebugPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::CameraDebugPanelName);
}

void ApplicationManager::HideFPSCounterPanel() {
  if (_uiManager) _uiManager->HidePanel(UiConstants::DebugFpsCounterPanelName);
}

bool ApplicationManager::IsMainDebugPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::DebugPanelName);
}

bool ApplicationManager::IsCameraDebugPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::CameraDebugPanelName);
}

bool ApplicationManager::IsFpsCounterPanelActiveSelf() const {
  return _uiManager && _uiManager->IsPanelActiveSelf(UiConstants::DebugFpsCounterPanelName);
}

void ApplicationManager::ToggleMainDebugPanel() {
  if (IsMainDebugPanelActiveSelf()) {
    HideMainDebugPanel();
    return;
  }
  HideCameraDebugPanel();
  ShowMainDebugPanel();
}

void ApplicationManager::ToggleCameraDebugPanel() {
  if (IsCameraDebugPanelActiveSelf()) {
    HideCameraDebugPanel();
    return;
  }
  HideMainDebugPanel();
  ShowCameraDebugPanel();
}

void ApplicationManager::ToggleFpsCounterPanel() {
  if (IsFpsCounterPanelActiveSelf()) {
    HideFPSCounterPanel();
    return;
  }
  ShowFpsCounterPanel();
}

}  // namespace Vantori::Common
