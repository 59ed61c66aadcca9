#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/AspectRatioFitter.h"

namespace Vantori::Solvey {

using Common::RecordingManager;

void SolveyControlBarPanel::OnPreRecordButtonClick() {
  // From here on a moved phone spoils the take: the effect's picture of the empty scene is taken now.
  if (auto* detector = GetScene().Find<Common::DeviceShakeDetector>(Engine::Inactive::Include)) {
    detector->StartTrackingDeviceShakes();
  }
  if (Common::DeviceCameraManager* camera = deviceCameraManager.Get()) {
    if (auto* module = camera->PostProcessingModule()) module->PrepareEffectWithReferenceImage();
  }
  ControlBarPanelBase::OnPreRecordButtonClick();
}

void SolveyControlBarPanel::OnPhotoModeButtonClick() {
  SlideModeSelector(PhotoModeSelectorX);
  if (RecordingManager* recording = recordingManager.Get()) {
    recording->SetRecordingMode(RecordingManager::RecordingMode::Photo);
  }
}

void SolveyControlBarPanel::OnVideoModeButtonClick() {
  SlideModeSelector(VideoModeSelectorX);
  if (RecordingManager* recording = recordingManager.Get()) {
    recording->SetRecordingMode(RecordingManager::RecordingMode::Video);
  }
}

// A slide still running from an earlier click is left alone: the later one, stepped after it in every
// frame, decides where the selector ends.
void SolveyControlBarPanel::SlideModeSelector(float x) {
  if (Engine::RectTransform* root = _recordingModeToglesRoot.Get()) {
    Engine::Tweens::AnchoredX(*root, x, ModeSelectorSlideSeconds).SetEase(Engine::Ease::InOutQuint);
  }
}

void SolveyControlBarPanel::OnBackgroundSelectionButtonClick() {
  OnBackgroundSelectionButtonClickAction.Raise();
}

void SolveyControlBarPanel::SetBackgroundSelectButtonImage(Engine::Texture* texture) {
  Engine::Texture* shown = texture ? texture : _backgroundSelectionButtonDefaultImage.Get();
  if (Engine::RawImage* image = _backgroundSlectionButtonImage.Get()) {
    image->SetTexture(shown);
    auto* fitter = image->Owner().GetComponent<Engine::AspectRatioFitter>();
    // A picture without pixels has no proportions to keep.
    if (fitter && shown && shown->Height() > 0) {
      fitter->SetAspectRatio(static_cast<float>(shown->Width()) / static_cast<float>(shown->Height()));
    }
  }
  if (Engine::Toggle* toggle = _backgroundSelectToggle.Get()) toggle->SetIsOn(false);
}

}  // namespace Vantori::Solvey
