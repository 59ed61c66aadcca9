#pragma once

#include <memory>
#include <string>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"
#include "platform/player/PlayerTypes.h"

namespace Engine {
class RawImage;
class RenderTexture;
class Texture;
class Texture2D;
}  // namespace Engine

namespace Platform {
class MediaPlayer;
class PlayerTextureResolver;
}  // namespace Platform

namespace Vantori::Common {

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
// render texture the panel owns. Main thread only.
class PostRecordingPanel : public UI::AbstractPanel {
 public:
  PostRecordingPanel();
  ~PostRecordingPanel() override;

  // From the player's first frame of the take.
  void ShowForVideo();
  // From the recording manager's photo routine.
  void ShowForPhoto(std::shared_ptr<Engine::Texture2D> photo);
  const std::shared_ptr<Engine::Texture2D>& PhotoToShowWith() const { return _photoToShowWith; }

  // Bound to the trash button; the back button does the same.
  void OnTrashcanButtonClick();
  void OnBackButtonClick();

  // Set in the scene.
  void SetMediaPlayer(Platform::MediaPlayer* player);
  void SetPreviewRawImage(Engine::RawImage* image);
  void SetShakeDetectionResetsPrerecordingSetup(bool resets) {
    _shakeDetectionResetsPrerecordingSetup = resets;
  }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void HandleMediaPlayerEvents(Platform::MediaPlayer* player, Platform::MediaPlayerEventType type,
                               Platform::MediaPlayerErrorCode error);
  void ShowPreview(Engine::Texture* texture, int width, int height);
  void ShowPanel(const std::string& name) const;

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  Engine::Ref<Engine::RawImage> _previewRawImage;
  bool _shakeDetectionResetsPrerecordingSetup = true;
  Engine::Ref<DeviceShakeDetector> _shakeDetector;
  Engine::Ref<Platform::PlayerTextureResolver> _videoFrameResolver;
  std::unique_ptr<Engine::RenderTexture> _renderTextureVideo;
  std::shared_ptr<Engine::Texture2D> _photoToShowWith;
  Engine::Ref<UI::UiManager> _uiManager;
  Engine::Ref<RecordingManager> _recordingManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
};

}  // namespace Vantori::Common
