/*
 * Carries a take from countdown to finished file, and takes, saves and shares photos and videos.
 * StartRecording sets up camera, audio and recorder, then a routine counts down, starts the
 * recorder and schedules the timed stop; manual stops, aborts and app pauses go through the same
 * stop routine. The finished file arrives separately, through the recorder's completion event,
 * which stores its path and opens it in the player unless the take was aborted. Routines of this
 * component share one fate: StopEverything ends them together. Saving and sharing chain
 * asynchronous operations on the stored path or photo.
 */
#include "app/Common/Scripts/Managers/RecordingManager.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <thread>
#include <utility>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/Utils/VantoriCommonAppUtils.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Rect.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Waits.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "platform/camera/CameraManager.h"
#include "platform/media/MediaAsset.h"
#include "platform/player/MediaPlayer.h"
#include "platform/recorder/Recorder.h"

namespace Vantori::Common {

namespace {

using Engine::Log;

// Goes through a stream because a standard thread id has no direct conversion to a string, just an
// output operator.
std::string CurrentThreadText() {
  std::ostringstream text;
  text << std::this_thread::get_id();
  return text.str();
}

// For the record routines, which log a fault and carry on to report an Error result, whereas After
// ends its flow at the fault.
void LogFault(const char* opening, const std::exception_ptr& fault) {
  Log::Info(opening);
  Log::Exception(fault);
  Log::Info("====");
}

// Chains the steps of a save or share flow: each runs on the main thread once the operation before it
// has completed. A faulted operation ends the flow there, reported as an unhandled fault, so the
// steps after it (the event, the "End" line) never run.
template <class T, class Next>
void After(const Engine::AsyncOp<T>& op, Next next, std::function<void(std::exception_ptr)> onFault = {}) {
  // The lambda is mutable so that a step may move out of its own captures, as the one in
  // ShareAsset does with its callback.
  op.Then([next = std::move(next), onFault = std::move(onFault)](const Engine::AsyncOp<T>& done) mutable {
    // The fault is looked at before Value() is touched. The flow's own handler runs first and the
    // general exception log follows, so a flow with a handler logs its fault twice, the first time
    // under its own name.
    if (done.Fault()) {
      if (onFault) onFault(done.Fault());
      Log::Exception(done.Fault());
      return;
    }
    // An operation without a result has no value to hand on, so the step is then called with no
    // arguments; the choice is made at compile time because the other call would not compile.
    if constexpr (std::is_void_v<T>) {
      next();
    } else {
      next(done.Value());
    }
  });
}

}  // namespace

RecordingManager::RecordingManager() = default;

RecordingManager::~RecordingManager() = default;

// A null player is tolerated: OnRecordingCompleted then keeps the video's path and returns to the
// main panel instead of opening the file.
void RecordingManager::SetMediaPlayer(Platform::MediaPlayer* player) {
  _mediaPlayer = player;
}

// Inactive objects are included in the search, so the managers are found even if their objects are
// switched off at this moment. The recorder has to sit on the same scene object as this component.
void RecordingManager::OnCreate() {
  _applicationManager = GetScene().Find<ApplicationManager>(Engine::Inactive::Include);
  _deviceCameraManager = GetScene().Find<DeviceCameraManager>(Engine::Inactive::Include);
  _recorder = Owner().GetComponent<Platform::Recorder>();
  if (Platform::Recorder* recorder = _recorder.Get()) {
    recorder->SetResolutionMode(Platform::ResolutionMode::ScreenSize);
    recorder->SetFrameRate(30);
    recorder->SetVideoBitRate(5'000'000);
    recorder->SetAudioBitRate(64'000);
    recorder->SetRecordingAction(_initialRecordingAction);
    // The handler captures this, so the subscription is kept and removed in OnDestroy; otherwise a
    // recorder that outlives the manager would call into a destroyed object.
    _completionSubscription = recorder->OnRecordingCompleted().Add(
        [this](std::shared_ptr<Platform::MediaAsset> asset) { OnRecordingCompleted(std::move(asset)); });
    // The recorder's configured mode counts as the user's wish until SetAudioEnabled changes it or
    // a start without microphone access sets it to None.
    _userDesiredAudioMode = recorder->GetAudioMode();
  }
  _counter = Engine::Preferences::GetInt(Constants::CountdownKey, Constants::DefaultCountdown);
  _recordingDuration = Engine::Preferences::GetInt(Constants::DurationKey, Constants::DefaultDuration);
  _useFlashlightSignal = Engine::Preferences::GetInt(Constants::FlashlightSignalKey, 0) != 0;
  _stopWatch.Reset();
}

void RecordingManager::OnDestroy() {
  if (Platform::Recorder* recorder = _recorder.Get())
    recorder->OnRecordingCompleted().Remove(_completionSubscription);
}

// _isRecording turns true after the countdown, so a pause during the countdown does not come
// through here. The empty callback adds nothing; OnStopRecording is still raised when the stop has
// finished.
void RecordingManager::OnPause(bool paused) {
  if (paused && _isRecording) StopRecording(0.0f, [](StopRecordingResult) {});
}

// The mode is stored before the event, so a listener that reads it back sees the new one.
void RecordingManager::SetRecordingMode(RecordingMode mode) {
  _recordingMode = mode;
  OnRecordingModeSet.Raise(mode);
}

void RecordingManager::SetAudioEnabled(bool enabled) {
  _userDesiredAudioMode = enabled ? Platform::AudioMode::AudioDevice : Platform::AudioMode::None;
  SetAudioEnabledInternal(_userDesiredAudioMode);
}

// Passes the mode to the recorder without recording it as the user's wish; callers that mean to
// change the wish set _userDesiredAudioMode themselves.
void RecordingManager::SetAudioEnabledInternal(Platform::AudioMode mode) {
  Log::Info(Engine::Format("SetNew Audio Mode: {0} atTime: {1}", Platform::EnumName(mode),
                           Engine::Time::RealtimeSinceStartup()));
  if (Platform::Recorder* recorder = _recorder.Get()) recorder->SetAudioMode(mode);
}

// Silences the input ahead of the end of a take while the picture goes on. It does nothing unless
// the recorder is in the Recording state, has an audio manager and answers true to
// ConfigureAudioManager().
void RecordingManager::StopAudioInputWhileRecording() {
  Platform::Recorder* recorder = _recorder.Get();
  if (!recorder || recorder->Status() != Platform::RecorderStatus::Recording) return;
  Platform::AudioManager* audio = recorder->GetAudioManager();
  if (audio && recorder->ConfigureAudioManager()) audio->Stop();
}

// True needs the user's setting, a torch or flash, and a camera that does not face the user. It is
// false without a camera manager, which is why StopRecordCoroutine may use _deviceCameraManager
// unchecked right after it.
bool RecordingManager::IsUseFlashSignalDesiredAndPossible() const {
  const DeviceCameraManager* camera = _deviceCameraManager.Get();
  return camera && _useFlashlightSignal && (camera->SupportsTorch() || camera->SupportsFlash()) &&
         !camera->IsCameraUserFacing();
}

void RecordingManager::PreRecord() {
  OnPreRecord.Raise();
}

// Ends the countdown, a waiting timed stop and also a photo countdown, since they all run as
// routines of this component. Code that starts a new flow calls this first so that an old timed
// stop cannot cut into it.
void RecordingManager::StopEverything() {
  CancelInvoke();
  StopAllRoutines();
}

// Whatever was still pending is dropped first, then the settings are made, and the routine comes
// last because it reads them. The callback and OnStartRecording come later, once the recorder has
// answered or a busy recorder has been stopped.
void RecordingManager::StartRecording(StartCallback callback) {
  StopEverything();
  Log::Info("[RecordingManager] StartRecording, Thread: " + CurrentThreadText());
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  // 30 is the starting point for the camera; the branch below may raise it to 60 when the
  // application manager forces that.
  if (camera && camera->CameraManager()) {
    camera->CameraManager()->SetRequestedFrameRate(Platform::RequestedFrameRate::Fps30);
  }
  if (::Common::Scripts::VantoriCommonAppUtils::IsAppQuorin()) {
    // The application and the recorder get the same rate. Without an application manager nothing
    // is forced and the constant applies.
    const ApplicationManager* app = _applicationManager.Get();
    const int rate = app && app->Force60FpsApplicationFrameRate()
                         ? 60
                         : Constants::TargetFrameRateDuringRecording_QuorinOnly;
    Engine::Application::SetTargetFrameRate(rate);
    if (Platform::Recorder* recorder = _recorder.Get()) recorder->SetFrameRate(rate);
    if (app && app->Force60DesiredCameraFrameRate() && camera) camera->SetCameraPreviewFrameRate(60);
  }
  // Clears a flag left by an abort that no completion event followed, for instance one made while
  // the recorder was idle; otherwise the new take's file would be ignored.
  _recordingAborted = false;
  // A missing application manager counts as no permission. The user's wish is overwritten as well
  // as the recorder's mode, so the take is recorded without sound.
  if (!_applicationManager || !_applicationManager->GetHasUserAuthorizedMicrophoneAccess()) {
    _userDesiredAudioMode = Platform::AudioMode::None;
    SetAudioEnabledInternal(Platform::AudioMode::None);
  }
  // The photo under review goes; the panel that shows it keeps its own hold on the picture.
  _photo.reset();
  Platform::Recorder* recorder = _recorder.Get();
  // The effect announces its output texture at some later point, so it is connected here and not
  // in OnCreate. The recorder then takes exactly the texture's width and height in place of the
  // screen size. If it already has an input texture, both are left as they are.
  if (recorder && !recorder->InputTexture() && camera && camera->OutputTexture()) {
    Engine::RenderTexture* output = camera->OutputTexture();
    recorder->SetInputTexture(output);
    recorder->SetResolutionMode(Platform::ResolutionMode::Custom);
    recorder->SetCustomResolution(output->Width(), output->Height());
  }
  float seconds = static_cast<float>(_recordingDuration);
  // The closing light signal is part of the chosen duration. With a duration of 10 and an interval
  // of 1, the stop routine waits 9 seconds and the light burns for the last one. A duration of 0
  // stays at or below 0, which means no timed stop.
  if (IsUseFlashSignalDesiredAndPossible()) seconds -= _flashlightIntervalBeforeRecordingEnd;
  StartRoutine(
      StartRecordCoroutine(_counter, seconds, [this, callback = std::move(callback)](StartRecordingResult r) {
        // The caller's own callback hears the result before the general listeners do.
        if (callback) callback(r);
        OnStartRecording.Raise(r);
      }));
}

// Checks the recorder, counts down, starts it and schedules the stop. The result goes out through
// done on both paths, directly here or by way of AbortBusyStart.
Engine::Routine RecordingManager::StartRecordCoroutine(std::int32_t counter, float recordingSeconds,
                                                       StartCallback done) {
  Platform::Recorder* recorder = _recorder.Get();
  const Platform::RecorderStatus status = recorder ? recorder->Status() : Platform::RecorderStatus::Idle;
  if (status != Platform::RecorderStatus::Idle) {
    Log::Info(
        "[RecordingManager][StartRecordCoroutine] Can not start recording since not in idle state / already "
        "recording possibly, state is: " +
        std::string(Platform::EnumName(status)));
    // The busy recorder is stopped as an aborted take, so its file is not opened for review. The
    // routine must return at once, because the abort has already cancelled the component's
    // routines, this one included.
    AbortBusyStart(std::move(done));
    co_return;
  }
  // The countdown is awaited as a routine of its own, so StopEverything during it keeps the
  // recorder from being started.
  co_await StartRoutine(RunCounterCoroutine(counter));
  // Set before the recorder is asked, so a pause during its start-up already triggers a stop. The
  // stopwatch therefore also counts the time the recorder takes to start.
  _isRecording = true;
  _stopWatch.Restart();
  co_await Engine::EndOfFrame();

  Log::Info("[RecordingManager] Requesting record start:");
  Engine::AsyncOp<> start;
  // The recorder is looked up again because it may have gone during the countdown. A missing one
  // becomes a failed operation and so takes the same path as a refusal by the recorder.
  if (Platform::Recorder* r = _recorder.Get()) {
    start = r->StartRecording();
  } else {
    start = Engine::AsyncOp<void>::Failed("there is no recorder");
  }
  co_await start;
  // The recorder's answers, refusals included, arrive at a later frame: a fault is logged once known.
  if (start.Fault()) LogFault("==== Exception, Start recording: ===", start.Fault());

  recorder = _recorder.Get();
  Log::Info("[RecordingManager] Recording Started with Duration: " + std::to_string(_recordingDuration) +
            " NewRecorderStatus: " +
            std::string(Platform::EnumName(recorder ? recorder->Status() : Platform::RecorderStatus::Idle)));
  // Starts a separate routine that waits out the time, so this one can go on to report the start.
  // As the delay is above 0, StopRecording does not call StopEverything, which would cancel this
  // routine before done runs.
  if (recordingSeconds > 0.0f) StopRecording(recordingSeconds, nullptr);
  done(start.Fault() ? StartRecordingResult::Error : StartRecordingResult::Success);
}

// Outside the routine: the compiler mishandles lambdas that capture a routine's own values.
void RecordingManager::AbortBusyStart(StartCallback done) {
  // The abort's own result is dropped: even when the old take stops successfully, the requested
  // start has failed. The callback waits until that stop has finished, and OnAbortRecording is
  // raised after it.
  AbortRecording([done = std::move(done)](StopRecordingResult) { done(StartRecordingResult::Error); });
}

// With a counter of 3 the event carries 3, 2 and 1, each followed by a one-second wait, so the
// routine ends 3 seconds after it began. With 0 it raises nothing and does not wait.
Engine::Routine RecordingManager::RunCounterCoroutine(std::int32_t counter) {
  for (std::int32_t i = 0; i < counter; ++i) {
    OnCounter.Raise(counter - i);
    co_await Engine::Wait(1.0f);
  }
}

// A delay of 0 or less means stop now and cancels a timed stop still waiting, so the take is not
// stopped twice. A positive delay leaves the running routines alone, as StartRecordCoroutine
// relies on.
void RecordingManager::StopRecording(float initialDelay, StopCallback callback) {
  Log::Info("[RecordingManager] StopRecording");
  if (initialDelay <= 0.0f) StopEverything();
  // An immediate stop on iPhone is put off by the microphone lead, so the input can be switched
  // off before the recording ends. StopRecordCoroutine then finds a delay equal to the lead and
  // silences the input straight away.
  if (Engine::Application::Platform() == Engine::RuntimePlatform::IPhonePlayer && initialDelay <= 0.0f &&
      _deactivateMicrophoneAtEndOfRecordingTime >= 0.0f) {
    initialDelay = _deactivateMicrophoneAtEndOfRecordingTime;
  }
  StopRecordingInternal(initialDelay, [this, callback = std::move(callback)](StopRecordingResult r) {
    if (callback) callback(r);
    OnStopRecording.Raise(r);
  });
}

void RecordingManager::AbortRecording(StopCallback callback) {
  Log::Info("[RecordingManager] AbortRecording");
  // Set before the stop is requested, since the completion event that follows reads it to decide
  // whether to ignore the file. Unlike StopRecording, an abort adds no microphone lead.
  _recordingAborted = true;
  StopEverything();
  StopRecordingInternal(0.0f, [this, callback = std::move(callback)](StopRecordingResult r) {
    if (callback) callback(r);
    OnAbortRecording.Raise(r);
  });
}

void RecordingManager::StopRecordingInternal(float initialDelay, StopCallback done) {
  Log::Info("RecordingManager - StopRecordingInternal");
  StartRoutine(StopRecordCoroutine(initialDelay, std::move(done)));
}

// Shared by timed stops, manual stops and aborts: waits, gives the light signal if possible, stops
// the recorder, then cleans up and reports. The light signal also comes before a manual stop or an
// abort.
Engine::Routine RecordingManager::StopRecordCoroutine(float initialDelay, StopCallback done) {
  const float microphoneLead = _deactivateMicrophoneAtEndOfRecordingTime;
  const float flashlight = _flashlightIntervalBeforeRecordingEnd;
  if (initialDelay > 0.0f) {
    // With a delay of 9 and a lead of 0.5 the routine waits 8.5 seconds, stops the audio input and
    // waits the last 0.5. If the delay is shorter than the lead, the audio is not stopped early.
    if (Engine::Application::Platform() == Engine::RuntimePlatform::IPhonePlayer && microphoneLead > 0.0f &&
        initialDelay >= microphoneLead) {
      // Skips a wait of practically nothing when delay and lead are equal, which is the case for
      // an immediate stop.
      if (std::abs(initialDelay - microphoneLead) > 0.001f)
        co_await Engine::Wait(initialDelay - microphoneLead);
      StopAudioInputWhileRecording();
      co_await Engine::Wait(microphoneLead);
    } else {
      co_await Engine::Wait(initialDelay);
    }
  }
  if (IsUseFlashSignalDesiredAndPossible()) {
    Log::Info(Engine::Format("[Flashlight] StopRecordCoroutine - Inside flash possible, waiting for: {0}",
                             flashlight));
    // The wait is the signal's own: it ends once the light has burnt for that long and is off again.
    co_await StartRoutine(_deviceCameraManager->ShowFlashlightSignalCoroutine(1, flashlight, 0.0f));
  }
  // Stays Success if there is no recorder or it is already idle, as nothing then needs stopping.
  StopRecordingResult result = StopRecordingResult::Success;
  Platform::Recorder* recorder = _recorder.Get();
  if (recorder && recorder->Status() != Platform::RecorderStatus::Idle) {
    const Engine::AsyncOp<> stop = recorder->StopRecording();
    co_await stop;
    if (stop.Fault()) LogFault("==== Exception, StopRecording recording: ===", stop.Fault());
    result = stop.Fault() ? StopRecordingResult::Error : StopRecordingResult::Success;
  }
  // Clears whatever else still runs on this component, such as a timed stop that has become
  // pointless.
  StopEverything();
  if (DeviceCameraManager* camera = _deviceCameraManager.Get()) camera->DisableEffect();
  // Called before the stopwatch and _isRecording are reset, so callbacks and listeners still see
  // the take's time and a running recording.
  done(result);
  _stopWatch.Reset();
  _isRecording = false;
}

// Called by the recorder, not by the stop routine, so the file's fate is independent of the
// StopRecordingResult. An aborted take leaves _videoPath as it was.
void RecordingManager::OnRecordingCompleted(std::shared_ptr<Platform::MediaAsset> asset) {
  const Platform::Recorder* recorder = _recorder.Get();
  Log::Info(
      "Recording Completed, _recorder.recordingAction: " +
      std::string(Platform::EnumName(recorder ? recorder->GetRecordingAction() : _initialRecordingAction)) +
      " Media Asset: " + (asset ? asset->ToString() : std::string()));
  if (!_recordingAborted) {
    if (!asset) {
      // Nothing playable came of the take: there is nothing to review.
      Log::Warning("[RecordingManager] The recording left no file, going back to main panel.");
      if (auto* main = GetScene().Find<UI::MainPanel>(Engine::Inactive::Include)) main->Show();
    } else {
      // Stored before the player is tried, so the video can still be saved, shared or deleted when
      // it fails to open.
      _videoPath = asset->Path().string();
      Platform::MediaPlayer* player = _mediaPlayer.Get();
      if (!player || !player->OpenMedia(*_videoPath, true)) {
        Log::Info("Failed to open Media, going back to main panel.");
        if (auto* main = GetScene().Find<UI::MainPanel>(Engine::Inactive::Include)) main->Show();
      }
    }
  }
  // The flag covers one completion; the next take's file is handled normally again.
  _recordingAborted = false;
}

void RecordingManager::TakePhoto(std::function<void()> end) {
  StartRoutine(TakePhotoCoroutine(_counter, std::move(end)));
}

// The finished photo goes to the review panel and is not kept in _photo here; SavePhoto and
// SharePhoto store it when the panel's picture is passed to them.
Engine::Routine RecordingManager::TakePhotoCoroutine(std::int32_t counter, std::function<void()> end) {
  // Forgets the last video's path without deleting its file, so VideoAsset no longer refers to it.
  _videoPath.reset();
  co_await StartRoutine(RunCounterCoroutine(counter));
  DeviceCameraManager* camera = _deviceCameraManager.Get();
  // Grabbed before the effect is disabled, because the picture is the effect's output. Without an
  // output texture the grab throws, and neither the end callback nor the review panel is reached.
  std::shared_ptr<Engine::Texture2D> photo =
      GrabRenderTextureFrame(camera ? camera->OutputTexture() : nullptr);
  if (camera) camera->DisableEffect();
  if (end) end();
  if (auto* review = GetScene().Find<PostRecordingPanel>(Engine::Inactive::Include)) {
    review->ShowForPhoto(std::move(photo));
  }
}

std::shared_ptr<Engine::Texture2D> RecordingManager::GrabRenderTextureFrame(
    Engine::RenderTexture* renderTexture) {
  if (!renderTexture) throw std::runtime_error("there is no picture to take a photo from");
  // ReadPixels is given a rectangle and a target corner but no source: it reads from the active
  // render texture, so this has to come first.
  Engine::RenderTexture::SetActive(renderTexture);
  auto photo = std::make_shared<Engine::Texture2D>(renderTexture->Width(), renderTexture->Height(),
                                                   Engine::TextureFormat::RGB24);
  photo->ReadPixels(Engine::Rect(0.0f, 0.0f, static_cast<float>(renderTexture->Width()),
                                 static_cast<float>(renderTexture->Height())),
                    0, 0);
  photo->Apply();
  return photo;
}

// Counts down when a duration is set and up when it is not. With a duration of 15, 4 seconds
// elapsed give 11 and 16 give 0; with a duration of 0 the same 4 seconds give 4.
float RecordingManager::GetRecordingTime() const {
  const float elapsed = static_cast<float>(_stopWatch.ElapsedSeconds());
  if (_recordingDuration <= 0) return elapsed;
  return std::max(static_cast<float>(_recordingDuration) - elapsed, 0.0f);
}

void RecordingManager::Delete() {
  if (_videoPath && !_videoPath->empty()) {
    // The overload with an error code does not throw, and a file that is already gone is no error.
    // The path is forgotten even if the removal failed, so it is not tried again.
    std::error_code error;
    std::filesystem::remove(*_videoPath, error);
    if (error) Log::Warning("[RecordingManager] Could not delete " + *_videoPath + ": " + error.message());
    _videoPath.reset();
  }
  _photo.reset();
}

// Saving and sharing. A fault ends the flow where it happened and is logged as an unhandled fault: no
// event, no "End" line. The steps run later, when the manager may be gone: each holds a handle that
// then reads as null.

Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> RecordingManager::VideoAsset() {
  return Platform::MediaAsset::FromFile(_videoPath.value_or(std::string()));
}

Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> RecordingManager::ChosenMediaAsset() {
  // A live photo takes precedence over a video path that may also be set.
  if (IsPhotoLive()) return Platform::MediaAsset::FromTexture(*_photo);
  return VideoAsset();
}

void RecordingManager::SaveMedia() {
  Log::Info("[RecordingManager] SaveMedia Start");
  SaveAsset("SaveMedia", ChosenMediaAsset());
}

void RecordingManager::ShareMedia() {
  Log::Info("[RecordingManager] ShareMedia Start");
  ShareAsset(ChosenMediaAsset(), "", [](const std::optional<std::string>& app) {
    Log::Info("User shared to app: " + app.value_or("ReceiverAppIdNull"));
    Log::Info("[RecordingManager] ShareMedia End");
  });
}

void RecordingManager::SavePhoto(std::shared_ptr<Engine::Texture2D> photoTexture) {
  Log::Info("[RecordingManager] SavePhoto Start");
  // The manager takes a share in the texture before PhotoAsset reads it. A null texture becomes a
  // failed operation, which ends the flow in the log without an OnMediaSaved event.
  _photo = std::move(photoTexture);
  SaveAsset("SavePhoto", PhotoAsset());
}

void RecordingManager::SharePhoto(std::shared_ptr<Engine::Texture2D> photoTexture) {
  Log::Info("[RecordingManager] SharePhoto Start");
  _photo = std::move(photoTexture);
  ShareAsset(PhotoAsset(), "",
             [](const std::optional<std::string>&) { Log::Info("[RecordingManager] SharePhoto End"); });
}

// Takes the frame itself from the given texture, replacing any earlier _photo, then saves it in
// two chained steps. The numbered log lines show how far a flow got.
void RecordingManager::SavePhoto_FromRecordedVideo(Engine::RenderTexture* renderTexture) {
  const auto guard = [](std::exception_ptr fault) {
    Log::Info("[SavePhoto_FromRecordedVideo] Full exception log:");
    Log::Exception(fault);
    Log::Info("====");
  };
  Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo Start");
  // The grab throws directly and not through an operation, so After cannot catch it. The handler
  // logs in the same order as After does: the flow's own text, then the exception.
  try {
    _photo = GrabRenderTextureFrame(renderTexture);
  } catch (...) {
    guard(std::current_exception());
    Log::Exception(std::current_exception());
    return;
  }
  Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo - 1");
  After(
      Platform::MediaAsset::FromTexture(*_photo),
      [this, self = Engine::Ref<RecordingManager>(this),
       guard](const std::shared_ptr<Platform::MediaAsset>& asset) {
        // this is captured for access to the members and self to learn whether the manager still
        // exists, so self has to be tested before any member is used.
        if (!self) return;
        Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo - 2");
        const Engine::AsyncOp<bool> save = asset->SaveToAlbum(_saveAlbumName);
        Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo - 3");
        // The handler is passed again because the two operations are independent: a failed save
        // does not reach the fault handler of the outer step.
        After(
            save,
            [this, self = Engine::Ref<RecordingManager>(this)](bool saved) {
              if (!self) return;
              Log::Info(std::string("[RecordingManager] SavePhoto_FromRecordedVideo - 4, success: ") +
                        (saved ? "True" : "False") + " OnMediaSaved Null?:" + "False");
              OnMediaSaved.Raise(saved);
              Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo - 5");
              Log::Info("[RecordingManager] SavePhoto_FromRecordedVideo End");
            },
            guard);
      },
      guard);
}

void RecordingManager::SharePhoto_FromRecordedVideo(Engine::RenderTexture* renderTexture) {
  const auto guard = [](std::exception_ptr fault) {
    Log::Info("[SharePhoto_FromRecordedVideo] Full exception log:");
    Log::Exception(fault);
    Log::Info("====");
  };
  Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo Start");
  try {
    _photo = GrabRenderTextureFrame(renderTexture);
  } catch (...) {
    guard(std::current_exception());
    Log::Exception(std::current_exception());
    return;
  }
  Log::Info(std::string("[RecordingManager] SharePhoto_FromRecordedVideo Start - 1, photo null?: ") +
            (_photo ? "False" : "True"));
  // The steps hold no handle to the manager because they use none of its members; sharing goes on
  // even if it is destroyed meanwhile.
  After(
      Platform::MediaAsset::FromTexture(*_photo),
      [guard](const std::shared_ptr<Platform::MediaAsset>& asset) {
        Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo Start - 2");
        const Engine::AsyncOp<std::optional<std::string>> share = asset->Share("");
        Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo Start - 3");
        After(
            share,
            [](const std::optional<std::string>&) {
              Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo Start - 4");
              Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo Start - 5");
              Log::Info("[RecordingManager] SharePhoto_FromRecordedVideo End");
            },
            guard);
      },
      guard);
}

void RecordingManager::SaveVideo() {
  Log::Info("[RecordingManager] SaveVideo Start");
  SaveAsset("SaveVideo", VideoAsset());
}

void RecordingManager::ShareVideo() {
  Log::Info("[RecordingManager] ShareVideo Start");
  ShareAsset(VideoAsset(), "", [](const std::optional<std::string>& app) {
    Log::Info("User shared to app: " + app.value_or(""));
    Log::Info("[RecordingManager] ShareVideo End");
  });
}

Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>> RecordingManager::PhotoAsset() {
  // Reports a missing photo as a failed operation, so callers handle it like any other fault and
  // the null pointer is not dereferenced below.
  if (!_photo) return Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>>::Failed("there is no photo");
  return Platform::MediaAsset::FromTexture(*_photo);
}

// Every save flow ends alike: the album's answer as the event, then the flow's "End" line.
void RecordingManager::SaveAsset(const char* flow,
                                 const Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>>& asset) {
  // flow is kept as a bare pointer until the save has finished, so callers must pass text that
  // lives that long, such as a string literal.
  After(asset, [this, self = Engine::Ref<RecordingManager>(this),
                flow](const std::shared_ptr<Platform::MediaAsset>& a) {
    if (!self) return;
    After(a->SaveToAlbum(_saveAlbumName), [this, self, flow](bool saved) {
      // Tested a second time because the manager may have gone while the album was being written.
      if (!self) return;
      OnMediaSaved.Raise(saved);
      Log::Info(std::string("[RecordingManager] ") + flow + " End");
    });
  });
}

void RecordingManager::ShareAsset(const Engine::AsyncOp<std::shared_ptr<Platform::MediaAsset>>& asset,
                                  const std::string& message,
                                  std::function<void(const std::optional<std::string>&)> shared) {
  // The message is copied and the callback moved into the step, since the caller's arguments may
  // be gone by the time the asset is ready. With no reference to the manager, the callback must
  // not assume that it still exists.
  After(asset, [message, shared = std::move(shared)](const std::shared_ptr<Platform::MediaAsset>& a) mutable {
    After(a->Share(message), std::move(shared));
  });
}

}  // namespace Vantori::Common
