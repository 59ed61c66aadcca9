/*
 * Runs the review of a take from the media player's events: FirstFrameReady opens the screen for a
 * video and an error discards the take, while a photo comes in through ShowForPhoto. OnLateUpdate
 * then copies the player's position and state into the sliders, labels and play icon, leaving the
 * sliders alone during a scrub. Save buttons pass the work to the recording manager, whose
 * OnMediaSaved event starts the routine that takes the alert down and decides whether the review
 * ends. _savingStill carries the kind of save from the button to that event, so it is set before
 * the request goes out.
 */
#include "app/Common/Scripts/UI/PostRecordingPanel.h"

#include <cmath>
#include <utility>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Waits.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/localization/Localization.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerTextureResolver.h"

namespace Vantori::Common {

namespace {

using ::Common::Scripts::UI::DeviceOrientationManager;
using ::Common::Scripts::UI::InvokeWithDeviceOrientation;

// Long enough for the saving alert to be read even when the album answers at once.
constexpr float kSavedAlertDelay = 0.5f;

// Turns the raw pointers handed over by the scene into Refs, keeping their order, which matters
// for the playback groups and the time sliders. Entries may be null: the loops over these lists
// check Get() before each use.
template <class T>
std::vector<Engine::Ref<T>> Refs(const std::vector<T*>& items) {
  return {items.begin(), items.end()};
}

void SetLabels(const std::vector<Engine::Ref<Engine::Text>>& labels, const std::string& text) {
  for (const Engine::Ref<Engine::Text>& label : labels) {
    if (Engine::Text* shown = label.Get()) shown->SetText(text);
  }
}

std::string Translate(const std::string& term) {
  return Platform::Localization::GetTranslation(term);
}

}  // namespace

PostRecordingPanel::PostRecordingPanel() = default;

// Defined here, where RenderTexture is a complete type: the header only forward-declares it, and
// the unique_ptr member needs the full type to delete it.
PostRecordingPanel::~PostRecordingPanel() = default;

// Both casts cut off rather than round, and there is no minutes field. For 75.25 seconds, whole is
// 75 and hundredths is 25, shown as 75:25. The mspace tag gives the characters a fixed width, so
// the text does not jitter while the digits change.
std::string PostRecordingPanel::TimeText(double seconds) {
  const int whole = static_cast<int>(seconds);
  const int hundredths = static_cast<int>((seconds - whole) * 100.0);
  return Engine::Format("<mspace=20>{0:00}:{1:00}</mspace>", whole, hundredths);
}

void PostRecordingPanel::SetMediaPlayer(Platform::MediaPlayer* player) {
  _mediaPlayer = player;
}

void PostRecordingPanel::SetPreviewRawImage(Engine::RawImage* image) {
  _previewRawImage = image;
}

void PostRecordingPanel::SetPlaybackControls(const std::vector<Engine::SceneObject*>& groups) {
  _playbackControls = Refs(groups);
}

void PostRecordingPanel::SetCurrentTimeLabels(const std::vector<Engine::Text*>& labels) {
  _currentTimeLabels = Refs(labels);
}

void PostRecordingPanel::SetDurationLabels(const std::vector<Engine::Text*>& labels) {
  _durationLabels = Refs(labels);
}

void PostRecordingPanel::SetPlayPauseButtonImages(const std::vector<Engine::Image*>& images) {
  _playPauseButtonImages = Refs(images);
}

void PostRecordingPanel::SetPlayIcon(Engine::Texture* icon) {
  _playIcon = icon;
}

void PostRecordingPanel::SetPauseIcon(Engine::Texture* icon) {
  _pauseIcon = icon;
}

void PostRecordingPanel::SetTimeSliders(const std::vector<Engine::Slider*>& sliders) {
  _timeSliders = Refs(sliders);
}

void PostRecordingPanel::SetSavingMediaAlert(Engine::SceneObject* alert) {
  _savingMediaAlert = alert;
}

void PostRecordingPanel::SetSaveMediaButtonImage(Engine::Image* image) {
  _saveMediaButtonImage = image;
}

void PostRecordingPanel::SetShareMediaButtonImage(Engine::Image* image) {
  _shareMediaButtonImage = image;
}

void PostRecordingPanel::SetSavePhotoIcon(Engine::Texture* icon) {
  _savePhotoIcon = icon;
}

void PostRecordingPanel::SetSharePhotoIcon(Engine::Texture* icon) {
  _sharePhotoIcon = icon;
}

void PostRecordingPanel::SetSaveVideoIcon(Engine::Texture* icon) {
  _saveVideoIcon = icon;
}

void PostRecordingPanel::SetShareVideoIcon(Engine::Texture* icon) {
  _shareVideoIcon = icon;
}

// Looks everything up with Inactive::Include, so objects that are switched off at this point are
// found too. What is missing stays a null Ref, which the other methods check for.
void PostRecordingPanel::OnCreate() {
  _applicationManager = GetScene().Find<ApplicationManager>(Engine::Inactive::Include);
  _uiManager = GetScene().Find<UI::UiManager>(Engine::Inactive::Include);
  _recordingManager = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  // Bound here rather than in OnEnable because the panel has to hear FirstFrameReady while it is
  // still hidden: that event is what brings it up. OnDestroy undoes the binding.
  if (Platform::MediaPlayer* player = _mediaPlayer.Get())
    player->Events().Add(this, &PostRecordingPanel::HandleMediaPlayerEvents);
  _videoFrameResolver = GetComponent<Platform::PlayerTextureResolver>();
  _shakeDetector = GetScene().Find<DeviceShakeDetector>(Engine::Inactive::Include);
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  if (auto* back = GetComponent<UI::AndroidBackButtonBehaviour>())
    back->OnBackButtonPressed().Add(this, &PostRecordingPanel::OnBackButtonClick);
  _orientationHandler = GetComponent<InvokeWithDeviceOrientation>();
  if (InvokeWithDeviceOrientation* handler = _orientationHandler.Get())
    handler->OnDeviceOrientationChangeAction.Add(this, &PostRecordingPanel::OnDeviceOrientationChange);
  _deviceOrientationManager = GetScene().Find<DeviceOrientationManager>(Engine::Inactive::Include);
}

void PostRecordingPanel::OnEnable() {
  // A scrub cut short by hiding the panel would leave this set, and OnLateUpdate would then stop
  // moving the sliders in the next review.
  _isScrubbing = false;
  // Only bound while the panel is enabled; OnDisable takes it off again, so keep the two in step.
  if (RecordingManager* recording = _recordingManager.Get())
    recording->OnMediaSaved.Add(this, &PostRecordingPanel::OnMediaSaved);
  SetSavingMediaAlertActive(false);
  const DeviceOrientationManager* orientation = _deviceOrientationManager.Get();
  // Orientation changes arrive as events, so the current one is applied by hand to start with the
  // right playback group. Portrait stands in when there is no orientation manager.
  OnDeviceOrientationChange(orientation ? orientation->CurrentDeviceOrientation()
                                        : Engine::DeviceOrientation::Portrait);
  // Picked at each enabling, since the recording mode may have changed since the last review and
  // the same two buttons serve both modes.
  const bool photo = IsPhotoMode();
  if (Engine::Image* save = _saveMediaButtonImage.Get())
    save->SetSprite(photo ? _savePhotoIcon.Get() : _saveVideoIcon.Get());
  if (Engine::Image* share = _shareMediaButtonImage.Get())
    share->SetSprite(photo ? _sharePhotoIcon.Get() : _shareVideoIcon.Get());
  OnBeforeHide().Add(this, &PostRecordingPanel::OnBeforeHideSelf);
}

void PostRecordingPanel::OnDisable() {
  AbstractPanel::OnDisable();
  if (RecordingManager* recording = _recordingManager.Get())
    recording->OnMediaSaved.Remove(this, &PostRecordingPanel::OnMediaSaved);
  OnBeforeHide().Remove(this, &PostRecordingPanel::OnBeforeHideSelf);
}

void PostRecordingPanel::OnDestroy() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get())
    player->Events().Remove(this, &PostRecordingPanel::HandleMediaPlayerEvents);
  if (InvokeWithDeviceOrientation* handler = _orientationHandler.Get())
    handler->OnDeviceOrientationChangeAction.Remove(this, &PostRecordingPanel::OnDeviceOrientationChange);
}

// Polls the player each frame instead of tracking its events, so the play icon and time follow
// every cause of a change: buttons, scrubbing or the end of the video.
void PostRecordingPanel::OnLateUpdate() {
  const Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (!player) return;
  const int highest = player->HighestFrame();
  // A highest frame of 0 gives position 0 instead of a division by zero. Otherwise, frame 50 of
  // 200 gives 0.25, and with a duration of 10 the time label reads 02:50.
  const double position =
      highest > 0 ? static_cast<double>(player->CurrentFrame()) / static_cast<double>(highest) : 0.0;
  // During a scrub the slider belongs to the finger. Writing the player's position back would pull
  // the handle away from it.
  if (!_isScrubbing) {
    for (const Engine::Ref<Engine::Slider>& slider : _timeSliders) {
      // Set without notifying, so this update does not come back through OnTimeSliderValueChange
      // as if the user had moved the slider.
      if (Engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(static_cast<float>(position));
    }
  }
  SetLabels(_currentTimeLabels, TimeText(position * _duration));
  Engine::Texture* icon = player->IsPlaying() ? _pauseIcon.Get() : _playIcon.Get();
  for (const Engine::Ref<Engine::Image>& image : _playPauseButtonImages) {
    if (Engine::Image* shown = image.Get()) shown->SetSprite(icon);
  }
}

// Group 0 is on only in portrait and group 1 only in landscape; a group with a higher index stays
// off. An orientation that is neither of the two, such as a phone lying flat, turns all of them
// off, and so does photo mode, which has nothing to play.
void PostRecordingPanel::OnDeviceOrientationChange(Engine::DeviceOrientation orientation) {
  const bool photo = IsPhotoMode();
  const bool portrait = orientation == Engine::DeviceOrientation::Portrait ||
                        orientation == Engine::DeviceOrientation::PortraitUpsideDown;
  const bool landscape = orientation == Engine::DeviceOrientation::LandscapeLeft ||
                         orientation == Engine::DeviceOrientation::LandscapeRight;
  for (std::size_t i = 0; i < _playbackControls.size(); ++i) {
    Engine::SceneObject* group = _playbackControls[i].Get();
    if (!group) continue;
    group->SetActive(!photo && (i == 0 ? portrait : i == 1 && landscape));
  }
}

void PostRecordingPanel::OnBeforeHideSelf() {
  Engine::Log::Info("PostRecordingPanel OnBeforeHide");
}

// Without a recording manager this is false, so the panel falls back to its video behaviour.
bool PostRecordingPanel::IsPhotoMode() const {
  const RecordingManager* recording = _recordingManager.Get();
  return recording && recording->GetRecordingMode() == RecordingManager::RecordingMode::Photo;
}

void PostRecordingPanel::PausePlayer() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get()) player->Pause();
}

void PostRecordingPanel::SetPlaybackControlsActive(bool active) {
  for (const Engine::Ref<Engine::SceneObject>& group : _playbackControls) {
    if (Engine::SceneObject* shown = group.Get()) shown->SetActive(active);
  }
}

void PostRecordingPanel::SetSavingMediaAlertActive(bool active) {
  if (Engine::SceneObject* alert = _savingMediaAlert.Get()) alert->SetActive(active);
}

// Only the player changes here. OnLateUpdate swaps the icon once IsPlaying reports the new state.
void PostRecordingPanel::OnPlayPauseButtonClick() {
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (!player) return;
  if (player->IsPlaying()) {
    player->Pause();
  } else {
    player->Play();
  }
}

// Copies the moved slider's value to all of them, which keeps the portrait and landscape sliders
// alike. It also brings slider 0 up to date when another one was dragged, and OnVideoSeekSlider
// reads slider 0 alone.
void PostRecordingPanel::OnTimeSliderValueChange(float value) {
  for (const Engine::Ref<Engine::Slider>& slider : _timeSliders) {
    if (Engine::Slider* s = slider.Get()) s->SetValueWithoutNotify(value);
  }
}

// Does nothing outside a scrub, so a value change that no pointer press began cannot seek the
// video.
void PostRecordingPanel::OnVideoSeekSlider() {
  if (!_isScrubbing) return;
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  const Engine::Slider* slider = _timeSliders.empty() ? nullptr : _timeSliders.front().Get();
  if (!player || !slider) return;
  // The slider's fraction is scaled to a frame number and cut to an integer: 0.5 of a highest
  // frame of 299 is 149.5, which seeks to frame 149.
  player->SeekToFrame(static_cast<int>(slider->Value() * static_cast<float>(player->HighestFrame())));
}

// The flag goes up before the call to OnVideoSeekSlider, which returns at once without it; that
// call makes a plain tap on the slider seek as well. The playing state is read before the pause,
// as OnTimeSliderPointerUp resumes only a video that was running.
void PostRecordingPanel::OnTimeSliderPointerDown() {
  _isScrubbing = true;
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  _wasPlayingOnScrub = player && player->IsPlaying();
  if (_wasPlayingOnScrub) player->Pause();
  OnVideoSeekSlider();
}

void PostRecordingPanel::OnTimeSliderPointerUp() {
  _isScrubbing = false;
  if (!_wasPlayingOnScrub) return;
  if (Platform::MediaPlayer* player = _mediaPlayer.Get()) player->Play();
}

void PostRecordingPanel::OnSaveMediaButtonClick() {
  PausePlayer();
  if (IsPhotoMode()) {
    SavePhoto_PhotoMode();
  } else {
    OnSaveVideoButtonClick();
  }
}

void PostRecordingPanel::OnShareMediaButtonClick() {
  PausePlayer();
  if (IsPhotoMode()) {
    SharePhoto_PhotoMode();
  } else {
    OnShareVideoButtonClick();
  }
}

// The photo is the take itself, so the still flag is cleared and a successful save may end the
// review. The alert stays up until MediaSavedRoutine hides it.
void PostRecordingPanel::SavePhoto_PhotoMode() {
  _savingStill = false;
  SetSavingMediaAlertActive(true);
  if (RecordingManager* recording = _recordingManager.Get()) recording->SavePhoto(_photoToShowWith);
}

void PostRecordingPanel::SharePhoto_PhotoMode() {
  if (RecordingManager* recording = _recordingManager.Get()) recording->SharePhoto(_photoToShowWith);
}

// Saves the picture in the panel's render texture. The pause comes first so that playback does not
// move on from the frame the user chose, and the still flag makes MediaSavedRoutine keep the take.
// The panel goes on owning the texture; the manager gets a plain pointer.
void PostRecordingPanel::OnSavePhotoButtonClick() {
  PausePlayer();
  _savingStill = true;
  SetSavingMediaAlertActive(true);
  if (RecordingManager* recording = _recordingManager.Get())
    recording->SavePhoto_FromRecordedVideo(_renderTextureVideo.get());
}

void PostRecordingPanel::OnSharePhotoButtonClick() {
  PausePlayer();
  if (RecordingManager* recording = _recordingManager.Get())
    recording->SharePhoto_FromRecordedVideo(_renderTextureVideo.get());
}

void PostRecordingPanel::OnSaveVideoButtonClick() {
  PausePlayer();
  _savingStill = false;
  SetSavingMediaAlertActive(true);
  if (RecordingManager* recording = _recordingManager.Get()) recording->SaveVideo();
}

void PostRecordingPanel::OnShareVideoButtonClick() {
  PausePlayer();
  if (RecordingManager* recording = _recordingManager.Get()) recording->ShareVideo();
}

// Reads the still flag and clears it before the routine starts. The routine waits first, and a
// save begun during that wait may set the flag anew without changing how this one ends.
void PostRecordingPanel::OnMediaSaved(bool success) {
  StartRoutine(MediaSavedRoutine(success, std::exchange(_savingStill, false)));
}

Engine::Routine PostRecordingPanel::MediaSavedRoutine(bool success, bool still) {
  co_await Engine::Wait(kSavedAlertDelay);
  SetSavingMediaAlertActive(false);
  if (!success) {
    // The album refuses media mostly for want of the permission, which only the settings can give.
    Platform::NativeDialog::SetLabels("", "", Translate(UiConstants::AlertGoToSettingsButtonTerm));
    // The answer comes later, so the callback holds its own Ref to the application manager and
    // does not touch the panel.
    Engine::Ref<ApplicationManager> application = _applicationManager;
    Platform::NativeDialog::ShowSubmitDialog(
        Translate(UiConstants::PhotoLibraryPermissionAlertTitleTerm),
        Translate(UiConstants::PhotoLibraryPermissionAlertMessageTerm), [application](bool toSettings) {
          if (ApplicationManager* manager = application.Get(); manager && toSettings)
            manager->OpenApplicationSettings();
        });
    co_return;
  }
  // A still of the video is not the take: ending the review here would delete the video unsaved.
  if (!_allowSavingOnlyOnce || still) co_return;
  // Reached only after the take itself was saved and saving is allowed once: the recording manager
  // drops its copy and the main panel takes over.
  if (RecordingManager* recording = _recordingManager.Get()) recording->Delete();
  ShowPanel(UiConstants::MainPanelName);
  Hide();
}

// An error ends the review just as the trash button does, deleting the take. Event types other
// than these two are ignored.
void PostRecordingPanel::HandleMediaPlayerEvents(Platform::MediaPlayer* /*player*/,
                                                 Platform::MediaPlayerEventType type,
                                                 Platform::MediaPlayerErrorCode /*error*/) {
  if (type == Platform::MediaPlayerEventType::Error) {
    OnTrashcanButtonClick();
  } else if (type == Platform::MediaPlayerEventType::FirstFrameReady) {
    ShowForVideo();
  }
}

// The fitter gets width over height, so 1080 by 1920 becomes 0.5625. A height of 0 leaves the
// ratio as it was instead of dividing by zero, and the texture is set even if the image has no
// fitter.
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

// Order matters here: the player is rewound and paused while the texture, the preview and the
// labels are made ready, and it plays only once they are in place. Dropping the photo releases the
// panel's hold on the last one reviewed.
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
  // Assigning the new texture frees the old one, so the resolver and the preview must both be
  // pointed at the new one before they are used again.
  if (!_renderTextureVideo || otherSize) {
    _renderTextureVideo = std::make_unique<Engine::RenderTexture>(player->Width(), player->Height());
    _renderTextureVideo->Create();
    if (Platform::PlayerTextureResolver* resolver = _videoFrameResolver.Get())
      resolver->SetExternalTexture(_renderTextureVideo.get());
  }
  ShowPreview(_renderTextureVideo.get(), _renderTextureVideo->Width(), _renderTextureVideo->Height());
  // Rounded to whole seconds, with halves going to the even number: 3.2 becomes 3 and 2.5 becomes
  // 2. OnLateUpdate scales the position by this same value, so the running time meets the duration
  // label at the last frame.
  _duration = Engine::Mathf::RoundToEven(static_cast<float>(player->Duration()));
  SetLabels(_durationLabels, TimeText(_duration));
  player->Pause();
  player->SeekToFrame(0);
  if (UI::UiManager* ui = _uiManager.Get()) ui->HidePanel(UiConstants::MainPanelName);
  // Switches on every group for the moment; OnDeviceOrientationChange narrows them down to the one
  // that fits.
  SetPlaybackControlsActive(true);
  player->Play();
  Show();
}

// The panel shares ownership of the photo, so the preview's texture stays alive until the next
// review replaces it.
void PostRecordingPanel::ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo) {
  _photoToShowWith = std::move(photo);
  if (Engine::Texture2D* shown = _photoToShowWith.get()) ShowPreview(shown, shown->Width(), shown->Height());
  SetPlaybackControlsActive(false);
  Show();
}

void PostRecordingPanel::OnBackButtonClick() {
  OnTrashcanButtonClick();
}

// Deletes the take, then picks where to go. With shake detection on and a still phone, it returns
// to the recording panel for another take. After a shake it shows the alert, then the main panel.
// With shake detection off it goes straight to the main panel.
void PostRecordingPanel::OnTrashcanButtonClick() {
  PausePlayer();
  if (RecordingManager* recording = _recordingManager.Get()) recording->Delete();
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  if (_shakeDetectionResetsPrerecordingSetup) {
    const DeviceShakeDetector* shake = _shakeDetector.Get();
    // A missing detector counts as a phone that was not shaken.
    if (!shake || !shake->HasDeviceShaken()) {
      // The reference image and the locked camera stay for the next take.
      if (camera) {
        camera->AssignOutputTextureToRawImage();
        camera->DisableEffect();
      }
      ShowPanel(UiConstants::RecordingPanelName);
      Hide();
      // Leaves before the camera values are restored at the end, since the next take needs the
      // camera as it is.
      return;
    }
    Hide();
    if (auto* alert = GetScene().Find<UI::StillCameraPanel>(Engine::Inactive::Include)) {
      alert->Show();
      alert->HideDelayed(UiConstants::StillCameraAlertDisplayDuration);
      if (UI::UiManager* ui = _uiManager.Get()) {
        // The main panel's delay equals the time the alert is shown, so one follows the other.
        // Without an alert panel the main panel is shown at once.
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
  // Only the ways that lead to the main panel get here: the set-up is over, so the stored camera
  // values are put back and purged.
  if (camera) camera->RestoreCameraValuesAndPurge(Constants::CameraSettingsStoreKeyPostProcessingModule);
}

}  // namespace Vantori::Common
