/*
 * Declares the control surface for recording, photos and the saving or sharing of both. Callers
 * set mode, countdown, length, audio and flashlight signal through setters, then start, stop or
 * abort with a callback. The outcome reaches the caller through that callback and other components
 * through the events; PostProcessingModule follows the latter to lock and restore the camera. The
 * video is held as a path and the photo as a texture, and the private asset methods bring both to
 * one media type for saving and sharing.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AsyncOp.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Stopwatch.h"
#include "platform/recorder/RecorderTypes.h"

namespace Engine {
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Platform {
class MediaAsset;
class MediaPlayer;
class Recorder;
}  // namespace Platform

namespace Vantori::Common {

class ApplicationManager;
class DeviceCameraManager;

// The one component that turns the processed camera picture into media: a recording runs as a fixed
// sequence (countdown, recorder start, timed stop, flashlight signal, recorder stop), photos are read
// from the effect's output, and finished media are saved to the album or shared. Every step is
// announced through the events below. Main thread only; the recorder sits on the same object.
class RecordingManager : public Engine::Component {
 public:
  // In all three enums a zero-initialised value is None, so a result that was never filled in
  // cannot pass for Success.
  enum class RecordingMode : std::int32_t { None = 0, Video = 1, Photo = 2 };
  enum class StartRecordingResult : std::int32_t { None = 0, Success = 1, Error = 2 };
  enum class StopRecordingResult : std::int32_t { None = 0, Success = 1, Error = 2 };

  using StartCallback = std::function<void(StartRecordingResult)>;
  using StopCallback = std::function<void(StopRecordingResult)>;

  // Each starts with one do-nothing subscriber.
  Engine::Event<RecordingMode> OnRecordingModeSet{[](RecordingMode) {}};
  Engine::Event<> OnPreRecord{[] {}};
  Engine::Event<StartRecordingResult> OnStartRecording{[](StartRecordingResult) {}};
  Engine::Event<StopRecordingResult> OnStopRecording{[](StopRecordingResult) {}};
  // Shares its result type with OnStopRecording, so only the event itself tells a listener that
  // the take was aborted. PostProcessingModule relies on the difference: it restores the camera
  // after every abort, but after a stop only when that failed.
  Engine::Event<StopRecordingResult> OnAbortRecording{[](StopRecordingResult) {}};
  Engine::Event<std::int32_t> OnCounter{[](std::int32_t) {}};
  Engine::Event<bool> OnMediaSaved{[](bool) {}};

  RecordingManager();
  ~RecordingManager() override;

  // Scene settings.
  void SetMediaPlayer(Platform::MediaPlayer* player);
  void SetFlashlightIntervalBeforeRecordingEnd(float seconds) {
    _flashlightIntervalBeforeRecordingEnd = seconds;
  }
  float FlashlightIntervalBeforeRecordingEnd() const { return _flashlightIntervalBeforeRecordingEnd; }

  bool IsRecording() const { return _isRecording; }
  // Answers with the stored wish alone; whether the signal can also be given is the separate
  // question of IsUseFlashSignalDesiredAndPossible.
  bool UseFlashlightSignal() const { return _useFlashlightSignal; }
  const Engine::Stopwatch& Stopwatch() const { return _stopWatch; }

  void SetRecordingMode(RecordingMode mode);
  RecordingMode GetRecordingMode() const { return _recordingMode; }
  // Stores the number without a range check. The routines take their countdown by value, so a
  // change made here does not reach the copy a running one already holds.
  void SetCounter(std::int32_t seconds) { _counter = seconds; }
  std::int32_t GetCounter() const { return _counter; }
  void SetRecordingDuration(std::int32_t seconds) { _recordingDuration = seconds; }
  std::int32_t GetRecordingDuration() const { return _recordingDuration; }
  void SetUseFlashlightSignal(bool use) { _useFlashlightSignal = use; }
  void SetAudioEnabled(bool enabled);
  // There is no separate on/off flag: every mode but None counts as enabled, and the initial None
  // gives false. It reports the user's choice, not whether the microphone is delivering sound at
  // this moment.
  bool GetIsAudioEnabled() const { return _userDesiredAudioMode != Platform::AudioMode::None; }

  void PreRecord();
  // The result comes after the countdown and the recorder start, so whatever the callback captures
  // must live until then, not just until this call returns.
  void StartRecording(StartCallback callback);
  void StopRecording(float initialDelay, StopCallback callback);
  void AbortRecording(StopCallback callback);
  void TakePhoto(std::function<void()> end);
  Engine::Routine TakePhotoCoroutine(std::int32_t counter, std::function<void()> end);
  float GetRecordingTime() const;
  void Delete();

  // Saving and sharing: each returns at once and runs on by itself.
  void SaveMedia();
  void ShareMedia();
  // The shared pointer is passed by value, so the call holds its own share of the texture; the
  // caller may drop its own.
  void SavePhoto(std::shared_ptr<Engine::Texture2D> photoTexture);
  void SharePhoto(std::shared_ptr<Engine::Texture2D> photoTexture);
  // The render texture is only borrowed. GrabRenderTextureFrame turns such a texture into a
  // Texture2D with shared ownership, the form SavePhoto and SharePhoto take.
  void SavePhoto_FromRecordedVideo(Engine::RenderTexture* renderTexture);
  void SharePhoto_FromRecordedVideo(Engine::RenderTexture* renderTexture);
  void SaveVideo();
  void ShareVideo();

  // What the flows work on.
  const std::optional<std::string>& VideoPath() const { return _videoPath; }
  // Copy the pointer to keep the picture: a kept reference follows the member and shows whatever
  // it holds later, null included.
  const std::shared_ptr<Engine::Texture2D>& Photo() const { return _photo; }
  // RecoveredTakeSaver saves into this album as well, so changing the name also redirects the
  // recovered takes saved after that.
  const std::string& SaveAlbumName() const { return _saveAlbumName; }
  void SetSaveAlbumName(std::string album) { _saveAlbumName = std::move(album); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnPause(bool paused) override;

  void SetAudioEnabledInternal(Platform::AudioMode mode);
  void StopAudioInputWhileRecording();
  bool IsUseFlashSignalDesiredAndPossible() const;

 private:
  void StopRecordingInternal(float initialDelay, StopCallback done);
  Engine::Routine StartRecordCoroutine(std::int32_t counter, float recordingSeconds, StartCallback done);
  void AbortBusyStart(StartCallback done);
  Engine::Routine StopRecordCoroutine(float initialDelay, StopCallback done);
  Engine::Routine RunCounterCoroutine(std::int32_t counter);
  std::shared_ptr<Engine::Texture2D> GrabRenderTextureFrame(Engine::RenderTexture* renderTexture);
  void OnRecordingCompleted(std::shared_ptr<Platform::MediaAsset> asset);
  void StopEverything();
  bool IsPhotoLive() const { return _photo != nullptr; }
  // Has the same result type as VideoAsset and PhotoAsset, so SaveAsset and ShareAsset need no
  // branch for the kind of media.
  Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> ChosenMediaAsset();
  Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> VideoAsset();
  Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> PhotoAsset();
  void SaveAsset(const char* flow, const Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>>& asset);
  void ShareAsset(const Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>>& asset,
                  const std::string& message, std::function<void(const std::optional<std::string>&)> shared);

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  float _flashlightIntervalBeforeRecordingEnd = 1.0f;
  Engine::Ref<ApplicationManager> _applicationManager;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<Platform::Recorder> _recorder;
  RecordingMode _recordingMode = RecordingMode::Video;
  Engine::Stopwatch _stopWatch;
  bool _isRecording = false;
  Platform::RecordingAction _initialRecordingAction = Platform::RecordingAction::Custom;
  std::int32_t _counter = 0;
  std::int32_t _recordingDuration = 20;
  // Being optional, it keeps "no video" apart from an empty path; check it before use.
  std::optional<std::string> _videoPath;
  std::shared_ptr<Engine::Texture2D> _photo;
  bool _recordingAborted = false;
  std::string _saveAlbumName = "Vantori";
  bool _useFlashlightSignal = false;
  float _deactivateMicrophoneAtEndOfRecordingTime = 0.051f;
  Platform::AudioMode _userDesiredAudioMode = Platform::AudioMode::None;
  std::uint64_t _completionSubscription = 0;
};

}  // namespace Vantori::Common
