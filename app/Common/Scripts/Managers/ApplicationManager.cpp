#include "app/Common/Scripts/Managers/ApplicationManager.h"

#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Scene.h"

namespace Vantori::Common {

void ApplicationManager::OnCreate() {
  _uiManager = GetScene().Find<UI::UiManager>(Engine::Inactive::Include);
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
