#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/DeviceOrientation.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "platform/player/PlayerTypes.h"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class SceneObject;
class Slider;
class Text;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Platform {
class MediaPlayer;
class PlayerTextureResolver;
}  // namespace Platform

namespace Common::Scripts::UI {
class DeviceOrientationManager;
class InvokeWithDeviceOrientation;
}  // namespace Common::Scripts::UI

namespace Vantori::Common {

class ApplicationManager;
class DeviceCameraManager;
class DeviceShakeDetector;
class RecordingManager;

namespace UI {
class UiManager;
}

// The review screen that follows every take: the finished video, played from the player the recording
// manager opened it in, or the photo. Discarding the take goes back to the recording screen for another
// take with the same reference image, unless the phone was shaken, which spoils the set-up and returns
// to the main screen. The photo under review is held here for display; the video frames go into a
// render texture the panel owns. Index 0 of every per-group list is the portrait playback group, index 1
// the landscape one. Main thread only.
class PostRecordingPanel : public UI::AbstractPanel {
 public:
  PostRecordingPanel();
  ~PostRecordingPanel() override;

  // From the player's first frame of the take.
  void ShowForVideo();
  // From the recording manager's photo routine.
  void ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo);
  const std::shared_ptr<Engine::Texture2D>& PhotoToShowWith() const { return _photoToShowWith; }

  // Bound to the playback controls; the time sliders range from 0 to 1 and slider 0 is the one read
  // when seeking.
  void OnPlayPauseButtonClick();
  void OnTimeSliderValueChange(float value);
  void OnVideoSeekSlider();
  void OnTimeSliderPointerDown();
  void OnTimeSliderPointerUp();

  // Bound to the save and share buttons; each pauses the video first. The media buttons follow the
  // recording mode, the photo buttons save or share the video frame on screen.
  void OnSaveMediaButtonClick();
  void OnShareMediaButtonClick();
  void OnSavePhotoButtonClick();
  void OnSharePhotoButtonClick();
  void OnSaveVideoButtonClick();
  void OnShareVideoButtonClick();

  // Bound to the trash button; the back button does the same.
  void OnTrashcanButtonClick();
  void OnBackButtonClick();

  // A playback time as the labels show it: seconds and hundredths, two digits at least each.
  static std::string TimeText(double seconds);

  // Set in the scene.
  void SetMediaPlayer(Platform::MediaPlayer* player);
  void SetPreviewRawImage(Engine::RawImage* image);
  void SetPlaybackControls(const std::vector<Engine::SceneObject*>& groups);
  void SetCurrentTimeLabels(const std::vector<Engine::Text*>& labels);
  void SetDurationLabels(const std::vector<Engine::Text*>& labels);
  void SetPlayPauseButtonImages(const std::vector<Engine::Image*>& images);
  void SetPlayIcon(Engine::Texture* icon);
  void SetPauseIcon(Engine::Texture* icon);
  void SetTimeSliders(const std::vector<Engine::Slider*>& sliders);
  void SetSavingMediaAlert(Engine::SceneObject* alert);
  void SetSaveMediaButtonImage(Engine::Image* image);
  void SetShareMediaButtonImage(Engine::Image* image);
  void SetSavePhotoIcon(Engine::Texture* icon);
  void SetSharePhotoIcon(Engine::Texture* icon);
  void SetSaveVideoIcon(Engine::Texture* icon);
  void SetShareVideoIcon(Engine::Texture* icon);
  void SetShakeDetectionResetsPrerecordingSetup(bool resets) {
    _shakeDetectionResetsPrerecordingSetup = resets;
  }
  void SetAllowSavingOnlyOnce(bool once) { _allowSavingOnlyOnce = once; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnLateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SavePhoto_PhotoMode();
  void SharePhoto_PhotoMode();
  void OnMediaSaved(bool success);
  Engine::Routine MediaSavedRoutine(bool success, bool still);
  void HandleMediaPlayerEvents(Platform::MediaPlayer* player, Platform::MediaPlayerEventType type,
                               Platform::MediaPlayerErrorCode error);
  void OnDeviceOrientationChange(Engine::DeviceOrientation orientation);
  void OnBeforeHideSelf();
  bool IsPhotoMode() const;
  void PausePlayer();
  void SetPlaybackControlsActive(bool active);
  void SetSavingMediaAlertActive(bool active);
  void ShowPreview(Engine::Texture* texture, int width, int height);
  void ShowPanel(const std::string& name) const;

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  Engine::Ref<Engine::RawImage> _previewRawImage;
  std::vector<Engine::Ref<Engine::SceneObject>> _playbackControls;
  std::vector<Engine::Ref<Engine::Text>> _currentTimeLabels;
  std::vector<Engine::Ref<Engine::Text>> _durationLabels;
  std::vector<Engine::Ref<Engine::Image>> _playPauseButtonImages;
  Engine::Ref<Engine::Texture> _playIcon;
  Engine::Ref<Engine::Texture> _pauseIcon;
  std::vector<Engine::Ref<Engine::Slider>> _timeSliders;
  Engine::Ref<Engine::SceneObject> _savingMediaAlert;
  Engine::Ref<Engine::Image> _saveMediaButtonImage;
  Engine::Ref<Engine::Image> _shareMediaButtonImage;
  Engine::Ref<Engine::Texture> _savePhotoIcon;
  Engine::Ref<Engine::Texture> _sharePhotoIcon;
  Engine::Ref<Engine::Texture> _saveVideoIcon;
  Engine::Ref<Engine::Texture> _shareVideoIcon;
  bool _shakeDetectionResetsPrerecordingSetup = true;
  bool _allowSavingOnlyOnce = true;
  // The save under way is a still of the video's frame: it leaves the take under review.
  bool _savingStill = false;
  Engine::Ref<DeviceShakeDetector> _shakeDetector;
  Engine::Ref<Platform::PlayerTextureResolver> _videoFrameResolver;
  std::unique_ptr<Engine::RenderTexture> _renderTextureVideo;
  std::shared_ptr<Engine::Texture2D> _photoToShowWith;
  Engine::Ref<ApplicationManager> _applicationManager;
  Engine::Ref<UI::UiManager> _uiManager;
  Engine::Ref<RecordingManager> _recordingManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<::Common::Scripts::UI::DeviceOrientationManager> _deviceOrientationManager;
  Engine::Ref<::Common::Scripts::UI::InvokeWithDeviceOrientation> _orientationHandler;
  bool _wasPlayingOnScrub = false;
  bool _isScrubbing = false;
  double _duration = 0.0;
};

}  // namespace Vantori::Common
