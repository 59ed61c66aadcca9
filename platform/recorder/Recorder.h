#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SerialWorker.h"
#include "engine/render/RenderTexture.h"
#include "platform/media/MediaAsset.h"
#include "platform/recorder/AudioManager.h"
#include "platform/recorder/RecorderTypes.h"
#include "platform/recorder/RecordingCache.h"
#include "platform/recorder/TakeWriter.h"

namespace Platform {

class TakeCapture;
class TakeSession;

// Records the input render texture and an audio manager's sound into an MP4 file. Main thread only.
// While recording, the texture is copied once per engine frame (after every update drew it) and
// encoded on the recorder's worker into a fragmented file in the cache folder, so a take cut off by a
// crash stays playable; the stop turns it into a regular MP4 with its index up front and raises
// OnRecordingCompleted with it. Picture and sound are timed by the engine clock: a take of 3 s of
// engine time holds 3 s of video at the set frame rate and 3 s of sound. Fragments left by a crash are
// finished as "<name>_recovered.mp4" at the first frame (or first start) and offered as RecoveredAssets,
// with the recovered takes an earlier run left unsaved, for the app to save to the album (and then
// delete). Old finished takes are removed from the cache folder on the worker, at the recovery and after
// each finished take: those older than CachedTakesMaxAge and those beyond the newest CachedTakesKept.
// Faults (no space, the encoder refusing, no texture) fail the start or stop operation with the reason
// and are logged.
class Recorder : public Engine::Component {
 public:
  // After every update: the picture of the frame is complete when it is copied.
  static constexpr int ExecutionOrder = 1000;
  // Pictures waiting for the encoder; one more is being encoded.
  static constexpr int QueueCapacity = 4;
  // Finished takes kept in the cache folder (never fragments, files being finished or recovered takes).
  static constexpr std::chrono::hours CachedTakesMaxAge{24};
  static constexpr std::size_t CachedTakesKept = 10;

  Recorder();
  ~Recorder() override;

  // Settings, read at each start.
  ResolutionMode GetResolutionMode() const { return resolutionMode_; }
  void SetResolutionMode(ResolutionMode mode) { resolutionMode_ = mode; }
  int CustomWidth() const { return customWidth_; }
  int CustomHeight() const { return customHeight_; }
  void SetCustomResolution(int width, int height);
  int FrameRate() const { return frameRate_; }
  void SetFrameRate(int rate) { frameRate_ = rate; }
  int VideoBitRate() const { return videoBitRate_; }
  void SetVideoBitRate(int bitsPerSecond) { videoBitRate_ = bitsPerSecond; }
  int AudioBitRate() const { return audioBitRate_; }
  void SetAudioBitRate(int bitsPerSecond) { audioBitRate_ = bitsPerSecond; }
  RecordingAction GetRecordingAction() const { return recordingAction_; }
  void SetRecordingAction(RecordingAction action) { recordingAction_ = action; }
  // Not owned; a take keeps recording the texture it started with.
  Engine::RenderTexture* InputTexture() const { return inputTexture_.Get(); }
  void SetInputTexture(Engine::RenderTexture* texture) { inputTexture_ = texture; }
  AudioMode GetAudioMode() const { return audioMode_; }
  void SetAudioMode(AudioMode mode) { audioMode_ = mode; }
  // The sound of AudioDevice takes; not owned, may be null (the take then gets a silent track).
  AudioManager* GetAudioManager() const { return audioManager_.Get(); }
  void SetAudioManager(AudioManager* manager) { audioManager_ = manager; }
  // Set: each take sets the audio manager to 48 kHz mono, starts it and stops it at the stop. Unset:
  // the take records the manager as its owner runs it (a stopped one gives silence).
  bool ConfigureAudioManager() const { return configureAudioManager_; }
  void SetConfigureAudioManager(bool configure) { configureAudioManager_ = configure; }
  // Where takes are written and finished; RecordingCache::DefaultFolder() by default.
  const std::filesystem::path& CacheDirectory() const { return cacheDirectory_; }
  void SetCacheDirectory(std::filesystem::path folder);
  // Threads of the video encoder; 0 lets it choose.
  int EncoderThreads() const { return encoderThreads_; }
  void SetEncoderThreads(int threads) { encoderThreads_ = threads; }
  // Stepped runs (headless, tests), whose clock is not the wall's: each frame waits for the encoder
  // instead of dropping pictures. Off by default: a live app never waits.
  bool WaitsForEncoder() const { return waitForEncoder_; }
  void SetWaitForEncoder(bool wait) { waitForEncoder_ = wait; }
  // Called on the worker before a take and every second of video while it runs.
  void SetFreeSpaceProbe(FreeSpaceProbe probe) { freeSpace_ = std::move(probe); }
  // Makes each take's writer (the fragmented MP4 writer by default).
  void SetWriterFactory(TakeWriterFactory factory) { makeWriter_ = std::move(factory); }

  // Recording from the start until its stop has completed (finishing included), Paused between a pause
  // and its resume, else Idle.
  RecorderStatus Status() const { return status_; }

  // Begins a take. Completes once the encoder runs, or fails: a take already running (which goes on
  // untouched), no input texture, a size or rate the encoder cannot take, too little free space, the
  // encoder refusing. The take's time runs from the frame in which the start completes (the first
  // picture and sound are that frame's), so a take stopped D seconds later lasts D seconds.
  Engine::AsyncOp<> StartRecording();
  // Ends the take and finishes its file; completes once it is finished, and OnRecordingCompleted is
  // raised right after, with the file (null when nothing playable could be made). Fails, with the
  // event still raised for what was saved, when the take did not end as it should: the writing
  // stopped early (no space, a write failure), the file could not be ended, nothing playable came of
  // it. Idle: completes at once. While a stop is finishing, returns that stop.
  Engine::AsyncOp<> StopRecording();
  Engine::Event<std::shared_ptr<MediaAsset>>& OnRecordingCompleted() { return onRecordingCompleted_; }
  // Holds the running take: nothing is recorded until the resume, and the file runs on without a gap
  // (picture and sound continue where the pause began). Only a take whose start has completed pauses;
  // false, with nothing changed, otherwise. A stop while paused ends the take where the pause began.
  bool PauseRecording();
  bool ResumeRecording();

  // Output frames of the current or last take that were dropped because the encoder fell behind.
  std::uint64_t DroppedFrames() const;
  // Pictures of the running take waiting for the encoder (at most QueueCapacity).
  std::size_t QueuedPictures() const;

  // Finishes the fragments crashes left in the cache folder as "<name>_recovered.mp4" (once per folder;
  // the first frame and the first start ask for it) and removes the old finished takes there. Completes
  // when done; the recovered takes in the folder, those finished now and those an earlier run left
  // there, are then added to RecoveredAssets.
  Engine::AsyncOp<> RecoverTakes();
  const std::vector<std::shared_ptr<MediaAsset>>& RecoveredAssets() const { return recovered_; }

 protected:
  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  struct Take;

  Engine::AsyncOp<> Refuse(const std::string& reason);
  bool PlanSettings(TakeSettings& settings, std::string* reason) const;
  std::shared_ptr<AudioFeed> PrepareAudio(TakeSettings& settings);
  void OnStartDone(std::uint64_t serial, const Engine::AsyncOp<>& started);
  void OnTakeDone(std::uint64_t serial);
  void EndTake();

  ResolutionMode resolutionMode_ = ResolutionMode::ScreenSize;
  int customWidth_ = 0;
  int customHeight_ = 0;
  int frameRate_ = 30;
  int videoBitRate_ = 5'000'000;
  int audioBitRate_ = 64'000;
  RecordingAction recordingAction_ = RecordingAction::Custom;
  Engine::Ref<Engine::RenderTexture> inputTexture_;
  AudioMode audioMode_ = AudioMode::None;
  Engine::Ref<AudioManager> audioManager_;
  bool configureAudioManager_ = true;
  std::filesystem::path cacheDirectory_;
  int encoderThreads_ = 0;
  bool waitForEncoder_ = false;
  FreeSpaceProbe freeSpace_;
  TakeWriterFactory makeWriter_;

  RecorderStatus status_ = RecorderStatus::Idle;
  std::unique_ptr<Take> take_;
  std::uint64_t serial_ = 0;  // of the newest take: completions of older ones are ignored
  std::uint64_t lastDropped_ = 0;
  std::optional<Engine::AsyncOp<>> recovery_;
  std::filesystem::path recoveredFolder_;
  std::vector<std::shared_ptr<MediaAsset>> recovered_;
  Engine::Event<std::shared_ptr<MediaAsset>> onRecordingCompleted_;
  // Last: destroyed first, so its thread has ended before anything a job uses goes.
  Engine::SerialWorker worker_;
};

}  // namespace Platform
