#include "app/Common/Scripts/UI/PostRecordingPanel.h"

#include <utility>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerTextureResolver.h"

namespace Vantori::Common {

PostRecordingPanel::PostRecordingPanel() = default;

PostRecordingPanel::~PostRecordingPanel() = default;

void PostRecordingPanel::SetMediaPlayer(Platform::MediaPlayer* player) {
  _mediaPlayer = player;
}

void PostRecordingPanel::SetPreviewRawImage(Engine::RawImage* image) {
  _previewRawImage = image;
}

void PostRecordingPanel::OnCreate() {
  _uiManager = GetScene().Find<UI::UiManager>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  if (Platform::MediaPlayer* player = _mediaPlayer.Get())
    player->Events().Add(this, &PostRecordingPanel::HandleMediaPlayerEvents);
  _videoFrameResolver = GetComponent<Platform::PlayerTextureResolver>();
  _shakeDetector = GetScene().Find<DeviceShakeDetector>(Engine::Inactive::Include);
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  if (auto* back = GetComponent<UI::AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &PostRecordingPanel::OnBackButtonClick);
}

void PostRecordingPanel::OnDestroy() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get())
    player->Events().Remove(this, &PostRecordingPanel::HandleMediaPlayerEvents);
}

void PostRecordingPanel::HandleMediaPlayerEvents(Platform::MediaPlayer* /*player*/,
                                                 Platform::MediaPlayerEventType type,
                                                 Platform::MediaPlayerErrorCode /*error*/) {
  if (type == Platform::MediaPlayerEventType::Error) {
    OnTrashcanButtonClick();
  } else if (type == Platform::MediaPlayerEventType::FirstFrameReady) {
    ShowForVideo();
  }
}

void PostRecordingPanel::ShowPreview(Engine::Texture* texture, int width, int height) {
  Engine::RawImage* preview = _previewRawImage.Get();
  if (!preview) return;
  preview->SetTexture(texture);
  if (auto* fitter = preview->Owner().GetComponent<Engine::AspectRatioFitter>(); fitter && height > 0)
    fitter->SetAspectRatio(static_cast<float>(width) / static_cast<float>(height));
}

void PostRecordingPanel::ShowPanel(const std::string& name) const {
  if (UI::UiManager* ui = _uiManager.Get()) ui->ShowPanel(name);
}

void PostRecordingPanel::ShowForVideo() {
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (!player) return;
  _photoToShowWith = nullptr;
  player->Rewind();
  player->Pause();
  // Made for the first take and kept; a take of another size (the window was resized in between) gets
  // one of its own, so its review is not stretched.
  const bool otherSize = _renderTextureVideo && (_renderTextureVideo->Width() != player->Width() ||
                                                 _renderTextureVideo->Height() != player->Height());
  if (!_renderTextureVideo || otherSize) {
    _renderTextureVideo = std::make_unique<Engine::RenderTexture>(player->Width(), player->Height());
    _renderTextureVideo->Create();
    if (Platform::PlayerTextureResolver* resolver = _videoFrameResolver.Get())
      resolver->SetExternalTexture(_renderTextureVideo.get());
  }
  ShowPreview(_renderTextureVideo.get(), _renderTextureVideo->Width(), _renderTextureVideo->Height());
  player->SeekToFrame(0);
  if (UI::UiManager* ui = _uiManager.Get()) ui->HidePanel(UiConstants::MainPanelName);
  player->Play();
  Show();
}

void PostRecordingPanel::ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo) {
  _photoToShowWith = std::move(photo);
  if (Engine::Texture2D* shown = _photoToShowWith.get()) ShowPreview(shown, shown->Width(), shown->Height());
  Show();
}

void PostRecordingPanel::OnBackButtonClick() {
  OnTrashcanButtonClick();
}

void PostRecordingPanel::OnTrashcanButtonClick() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get()) player->Pause();
  if (RecordingManager* recording = _recordingManager.Get()) recording->Delete();
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (_shakeDetectionResetsPrerecordingSetup) {
    const DeviceShakeDetector* shake = _shakeDetector.Get();
    if (!shake || !shake->HasDeviceShaken()) {
      // The reference image and the locked camera stay for the next take.
      if (camera) {
        camera->AssignOutputTextureToRawImage();
        camera->DisableEffect();
      }
      ShowPanel(UiConstants::RecordingPanelName);
      Hide();
      return;
    }
    Hide();
    if (auto* alert = GetScene().Find<UI::StillCameraPanel>(Engine::Inactive::Include)) {
      alert->Show();
      alert->HideDelayed(UiConstants::StillCameraAlertDisplayDuration);
      if (UI::UiManager* ui = _uiManager.Get()) {
        if (UI::AbstractPanel* main = ui->GetPanel(UiConstants::MainPanelName))
          main->ShowDelayed(UiConstants::StillCameraAlertDisplayDuration);
      }
    } else {
      ShowPanel(UiConstants::MainPanelName);
    }
  } else {
    ShowPanel(UiConstants::MainPanelName);
    Hide();
  }
  if (camera) camera->RestoreCameraValuesAndPurge(Constants::CameraSettingsStoreKeyPostProcessingModule);
}

}  // namespace Vantori::Common
