#include "app/Common/Scripts/UI/MainPanel.h"

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Vantori::Common::UI {

void MainPanel::OnCreate() {
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  OnShow().Add(this, &MainPanel::OnShowSelf);
  OnHide().Add(this, &MainPanel::OnHideSelf);
}

void MainPanel::OnShowSelf() {
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (camera) camera->InvalidateCurrentReferenceImage();
  if (AbstractPanel* topBar = _topBarPanel.Get()) topBar->Show();
  if (camera) {
    camera->AssignOutputTextureToRawImage();
    camera->DisableEffect();
  }
  Engine::Log::Info("Showing main panel");
}

// Only takes the top bar along: the panel itself stays up under the next screen with the live picture.
void MainPanel::OnHideSelf(HideContinuation /*done*/) {
  if (AbstractPanel* topBar = _topBarPanel.Get()) topBar->Hide();
}

}  // namespace Vantori::Common::UI
