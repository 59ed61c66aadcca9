#include "app/Scene/RecordDemo.h"

#include <memory>
#include <string>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Waits.h"
#include "platform/media/MediaAsset.h"

namespace Vantori::Scene {

using Common::RecordingManager;

void RecordDemo::OnCreate() {
  camera_ = GetScene().Find<Common::DeviceCameraManager>(Engine::Inactive::Include);
  recording_ = GetScene().Find<RecordingManager>(Engine::Inactive::Include);
  shake_ = GetScene().Find<Common::DeviceShakeDetector>(Engine::Inactive::Include);
}

void RecordDemo::OnFirstFrame() {
  StartRoutine(Take());
}

Engine::Routine RecordDemo::Take() {
  if (!camera_ || !recording_) {
    Engine::Log::Error("[RecordDemo] The scene has no camera or recording manager");
    Finish(std::nullopt);
    co_return;
  }
  co_await Engine::Until(CameraShows());
  co_await Engine::Wait(PrepareAfterSeconds);
  if (!camera_ || !recording_) co_return Finish(std::nullopt);

  // What the pre-record button does, then the recording screen switching the effect on.
  if (shake_) shake_->StartTrackingDeviceShakes();
  camera_->PrepareEffectWithReferenceImage();
  recording_->PreRecord();
  camera_->EnableEffect();
  co_await Engine::Wait(StartAfterSeconds);
  if (!recording_) co_return Finish(std::nullopt);

  StartTake();
  // A take that faults on the way leaves no file to review: give up a while after it should have ended.
  co_await Engine::Until(
      TakeOver(Engine::Time::UnscaledSinceStartAsDouble() + duration_ + GiveUpAfterSeconds));
  if (progress_->failed || !recording_ || !recording_->VideoPath()) {
    Engine::Log::Error("[RecordDemo] The take left no video");
    co_return Finish(std::nullopt);
  }
  // The recording manager has opened the finished file for review; keep it, as the save button does.
  SaveTake();
  co_await Engine::Until(SaveAnswered());
  Finish(progress_->saved);
}

// The routine's conditions are made here, outside it: the compiler mishandles lambdas that capture a
// routine's own values.
std::function<bool()> RecordDemo::CameraShows() {
  return [this] { return !camera_ || camera_->OutputTexture() != nullptr; };
}

std::function<bool()> RecordDemo::TakeOver(double deadline) {
  return [this, deadline] {
    return progress_->failed || !recording_ || recording_->VideoPath() ||
           Engine::Time::UnscaledSinceStartAsDouble() > deadline;
  };
}

std::function<bool()> RecordDemo::SaveAnswered() {
  return [this] { return progress_->answered || !recording_; };
}

void RecordDemo::StartTake() {
  recording_->SetAudioEnabled(audio_);
  recording_->SetRecordingMode(RecordingManager::RecordingMode::Video);
  recording_->SetRecordingDuration(duration_);
  recording_->StartRecording([progress = progress_](RecordingManager::StartRecordingResult result) {
    progress->failed = result == RecordingManager::StartRecordingResult::Error;
  });
}

void RecordDemo::SaveTake() {
  savedToken_ = Platform::MediaAsset::OnSavedToAlbum().Add(
      [progress = progress_](const std::filesystem::path& file) { progress->saved = file; });
  answerToken_ = recording_->OnMediaSaved.Add([progress = progress_](bool) { progress->answered = true; });
  recording_->SaveVideo();
}

void RecordDemo::OnDestroy() {
  if (savedToken_) Platform::MediaAsset::OnSavedToAlbum().Remove(savedToken_);
  if (answerToken_ && recording_) recording_->OnMediaSaved.Remove(answerToken_);
}

void RecordDemo::Finish(const std::optional<std::filesystem::path>& saved) {
  done_ = true;
  if (finished_) finished_(saved);
  Engine::Application::Quit();
}

}  // namespace Vantori::Scene
