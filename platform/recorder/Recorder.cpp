/*
 * Runs one take at a time, from the checks before it to the media file after it. StartRecording
 * plans the settings, prepares the sound and posts a TakeSession to the worker, while OnLateUpdate
 * drives a TakeCapture; the two share a TakeQueue. The `started` operation leads to OnStartDone,
 * which arms time zero, and `finished` leads to OnTakeDone, which ends the take and raises the
 * completion event. take_ is set exactly while the status is not Idle. Recovery of cut-off
 * fragments goes to the same worker.
 */
#include "platform/recorder/Recorder.h"

#include <chrono>
#include <new>
#include <stdexcept>

#include "engine/core/FaultMessage.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "platform/ffmpeg/AvLogLevel.h"
#include "platform/media/CacheCleaner.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeCapture.h"
#include "platform/recorder/TakeRecovery.h"
#include "platform/recorder/TakeSession.h"

namespace Platform {

namespace {

// The format of a silent track, and the one asked of an audio manager that the recorder
// configures.
constexpr int kConfiguredSampleRate = 48'000;
constexpr int kConfiguredChannels = 1;
// H.264's largest level: 8192 pixels a side, 139 264 macroblocks a picture.
constexpr int kMaxSide = 8192;
// A second limit beside the side length: 8192x4352 is 512 * 272 = 139 264 blocks and just fits,
// while 8192x8192 has 262 144 and is refused though each side is allowed.
constexpr long kMaxMacroblocks = 139'264;
constexpr int kMaxFrameRate = 240;
constexpr int kMinVideoBitRate = 100'000;
constexpr int kMaxVideoBitRate = 100'000'000;
constexpr int kMinAudioBitRate = 16'000;
constexpr int kMaxAudioBitRate = 320'000;

std::string Size(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// On the worker, so never while a take of this recorder runs; a take of another recorder owns only its
// fragment and the file it is finishing, which are not finished takes. The take just finished (empty at
// the recovery) is the user's to review: it stays, and counts among those kept, even when the clock has
// gone back since the others were written.
void RemoveOldTakes(const std::filesystem::path& folder, const std::filesystem::path& finished) {
  const std::string kept = finished.filename().string();
  // The finished take takes one of the places itself, so one fewer is left for the others.
  const std::size_t others = kept.empty() ? Recorder::CachedTakesKept : Recorder::CachedTakesKept - 1;
  // Files that do not have the name of a finished take are not touched, which spares fragments.
  const auto accepts = [&kept](const std::string& name) {
    return name != kept && RecordingCache::IsFinishedTake(name);
  };
  const std::size_t removed = CacheCleaner(accepts, Recorder::CachedTakesMaxAge, others).Clean(folder);
  if (removed > 0)
    Engine::Log::Info("[Recorder] Removed " + std::to_string(removed) + " old recordings from the cache");
}

}  // namespace

// The recorder's side of a running take. It is built completely before it becomes take_, so a
// start that fails on the way just drops it.
struct Recorder::Take {
  // Lets a continuation that arrives late see that its take has already been replaced.
  std::uint64_t serial = 0;
  TakeSettings settings;
  std::shared_ptr<TakeSession> session;
  std::unique_ptr<TakeCapture> capture;
  // Null when the take has no audio track or a silent one.
  std::shared_ptr<AudioFeed> feed;
  // Shared with the session; each StopRecording call for this take returns it.
  Engine::AsyncOp<> finished;
  Engine::Ref<AudioManager> startedAudio;  // the manager this take started, stopped with it
  bool beginPending = false;               // started; time zero is the next late update
  // Set by StopRecording. The take stays in place until OnTakeDone, but captures nothing more and
  // can be neither paused nor resumed.
  bool stopping = false;
};

Recorder::Recorder()
    : cacheDirectory_(RecordingCache::DefaultFolder()),
      freeSpace_(&RecordingCache::FreeBytes),
      makeWriter_(&Mp4FragmentWriter::Open) {
  Av::KeepOnlyErrors();
}

// A take still running stays a fragment for the next recorder to recover: finishing it here would hold
// up the exit, and nobody is left to hear of it.
Recorder::~Recorder() {
  // A take already stopping has had its capture finished and its audio stopped by StopRecording.
  if (take_ && !take_->stopping) {
    take_->capture->Finish(Engine::Time::UnscaledSinceStartAsDouble(), true);
    if (AudioManager* manager = take_->startedAudio.Get()) manager->Stop();
  }
  // The feed is the audio manager's and may outlive this recorder: a paused take must not leave it held.
  if (take_ && take_->feed) take_->feed->Hold(false);
}

void Recorder::SetCustomResolution(int width, int height) {
  customWidth_ = width;
  customHeight_ = height;
}

void Recorder::SetCacheDirectory(std::filesystem::path folder) {
  cacheDirectory_ = std::move(folder);
}

std::uint64_t Recorder::DroppedFrames() const {
  // Between takes the count of the last one stays readable, because EndTake saves it before the
  // capture goes.
  return take_ ? take_->capture->Dropped() : lastDropped_;
}

std::size_t Recorder::QueuedPictures() const {
  return take_ ? take_->capture->Queued() : 0;
}

void Recorder::OnFirstFrame() {
  RecoverTakes();
}

void Recorder::OnLateUpdate() {
  if (!take_ || take_->stopping) return;
  const double now = Engine::Time::UnscaledSinceStartAsDouble();
  // Time zero is set and the first picture captured in the same update, so the take does not open
  // with a gap.
  if (take_->beginPending) {
    take_->beginPending = false;
    // Sound and picture start together: what the input captured up to now is not the take's.
    if (take_->feed) take_->feed->Clear();
    take_->capture->Begin(now);
  }
  take_->capture->Capture(now);
}

// Gives back an operation that has already failed, and logs the reason for callers that ignore the
// result. It changes no state, so whatever was begun must be undone before calling it.
Engine::AsyncOp<> Recorder::Refuse(const std::string& reason) {
  const std::string text = "Recording cannot start: " + reason;
  Engine::Log::Error("[Recorder] " + text);
  Engine::AsyncOp<> op;
  op.Fail(std::make_exception_ptr(std::runtime_error(text)));
  return op;
}

// Checks the recorder's properties and copies them into `settings`. On false the reason is filled
// in and `settings` may be partly written, so the caller must drop it.
bool Recorder::PlanSettings(TakeSettings& settings, std::string* reason) const {
  const bool screen = resolutionMode_ == ResolutionMode::ScreenSize;
  const int width = screen ? Engine::Screen::Width() : customWidth_;
  const int height = screen ? Engine::Screen::Height() : customHeight_;
  // The encoder takes whole chroma samples only: an odd side loses its last pixel.
  const int evenWidth = width - width % 2;
  const int evenHeight = height - height % 2;
  if (evenWidth <= 0 || evenHeight <= 0) {
    *reason = "the video size " + Size(width, height) + " is too small";
    return false;
  }
  // H.264 codes blocks of 16x16 and rounds partial ones up: 1920x1080 is 120 * 68 = 8160, the last
  // row of blocks being only half used.
  const long macroblocks = static_cast<long>((evenWidth + 15) / 16) * ((evenHeight + 15) / 16);
  if (evenWidth > kMaxSide || evenHeight > kMaxSide || macroblocks > kMaxMacroblocks) {
    *reason = "the video size " + Size(width, height) + " is larger than H.264 allows";
    return false;
  }
  if (frameRate_ < 1 || frameRate_ > kMaxFrameRate) {
    *reason = "the frame rate " + std::to_string(frameRate_) + " is not between 1 and " +
              std::to_string(kMaxFrameRate);
    return false;
  }
  if (videoBitRate_ < kMinVideoBitRate || videoBitRate_ > kMaxVideoBitRate) {
    *reason = "the video bit rate " + std::to_string(videoBitRate_) + " is not between " +
              std::to_string(kMinVideoBitRate) + " and " + std::to_string(kMaxVideoBitRate);
    return false;
  }
  settings.audio = audioMode_ != AudioMode::None;
  // A bit rate out of range does not matter when there is no audio track.
  if (settings.audio && (audioBitRate_ < kMinAudioBitRate || audioBitRate_ > kMaxAudioBitRate)) {
    *reason = "the audio bit rate " + std::to_string(audioBitRate_) + " is not between " +
              std::to_string(kMinAudioBitRate) + " and " + std::to_string(kMaxAudioBitRate);
    return false;
  }
  if (evenWidth != width || evenHeight != height) {
    Engine::Log::Info("[Recorder] The video size " + Size(width, height) +
                      " is made even for the encoder: " + Size(evenWidth, evenHeight));
  }
  settings.width = evenWidth;
  settings.height = evenHeight;
  settings.frameRate = frameRate_;
  settings.videoBitRate = videoBitRate_;
  settings.audioBitRate = audioBitRate_;
  // A negative number counts as 0, which leaves the choice to the encoder.
  settings.encoderThreads = std::max(0, encoderThreads_);
  return true;
}

// Returns the feed to record from, or null for a silent track. Null does not switch the track off:
// settings.audio stays true and the format set here first still applies.
std::shared_ptr<AudioFeed> Recorder::PrepareAudio(TakeSettings& settings) {
  settings.sampleRate = kConfiguredSampleRate;
  settings.channels = kConfiguredChannels;
  if (audioMode_ == AudioMode::AudioListener) {
    Engine::Log::Info(
        "[Recorder] The app has no sound output to record: the recording gets a silent audio track");
    return nullptr;
  }
  AudioManager* manager = audioManager_.Get();
  if (!manager) {
    Engine::Log::Warning("[Recorder] There is no audio manager: the recording gets a silent audio track");
    return nullptr;
  }
  // The format must be set before the start, as the manager reads it only then. A failed start is
  // not an end to the recording: the manager warns and the take gets silence.
  if (configureAudioManager_) {
    manager->SetSampleRate(kConfiguredSampleRate);
    manager->SetChannelCount(kConfiguredChannels);
    manager->StartRunning();
  } else if (!manager->IsRunning()) {
    Engine::Log::Warning("[Recorder] The audio manager is not running: the recording gets silence");
  }
  const std::shared_ptr<AudioFeed>& feed = manager->Feed();
  // Read back from the feed, because a manager that is not configured here may run in another
  // format: a 44 100 Hz stereo feed gives a 44 100 Hz stereo track.
  settings.sampleRate = feed->SampleRate();
  settings.channels = feed->Channels();
  // Sound from before the start is not the take's.
  feed->Clear();
  return feed;
}

// Checks everything that needs no resources first, so those refusals have nothing to undo. After
// PrepareAudio a failure must also stop the audio it started. The returned operation completes
// once the session has started, while the status is Recording from here on and so blocks a second
// start.
Engine::AsyncOp<> Recorder::StartRecording() {
  if (status_ != RecorderStatus::Idle) return Refuse("a recording is already running");
  Engine::RenderTexture* texture = inputTexture_.Get();
  if (!texture) return Refuse("there is no input texture");
  if (texture->Width() <= 0 || texture->Height() <= 0) return Refuse("the input texture has no pixels");
  TakeSettings settings;
  settings.sourceWidth = texture->Width();
  settings.sourceHeight = texture->Height();
  std::string reason;
  if (!PlanSettings(settings, &reason)) return Refuse(reason);
  // Posted ahead of the take to the same worker. When this folder's recovery was requested before,
  // this does nothing.
  RecoverTakes();

  auto take = std::make_unique<Take>();
  const std::shared_ptr<AudioFeed> feed = settings.audio ? PrepareAudio(settings) : nullptr;
  // Noted only when PrepareAudio has configured and started the manager itself; one that the app
  // runs on its own is left running after the take.
  if (settings.audio && configureAudioManager_ && audioMode_ == AudioMode::AudioDevice) {
    take->startedAudio = audioManager_;
  }
  const auto stopAudio = [&] {
    if (AudioManager* manager = take->startedAudio.Get()) manager->Stop();
  };
  std::shared_ptr<TakeQueue> queue;
  try {
    // A picture is 4 bytes a pixel, so 1920x1080 comes to 8 294 400 bytes for each of the queue's
    // places. That can be too much for the memory left, hence the catch.
    queue =
        std::make_shared<TakeQueue>(QueueCapacity, static_cast<std::size_t>(settings.sourceWidth) *
                                                       static_cast<std::size_t>(settings.sourceHeight) * 4);
  } catch (const std::bad_alloc&) {
    stopAudio();
    return Refuse("there is no memory for the pictures of " +
                  Size(settings.sourceWidth, settings.sourceHeight));
  }
  Engine::AsyncOp<> started;
  TakeSession::Plan plan{settings,
                         cacheDirectory_,
                         std::chrono::system_clock::now(),
                         makeWriter_,
                         freeSpace_,
                         feed,
                         static_cast<std::size_t>(2.0 * TakeCapture::AudioLagSeconds * settings.sampleRate)};
  // The session gets its own handles to both operations, through which it reports without knowing
  // the recorder.
  take->session = std::make_shared<TakeSession>(std::move(plan), queue, started, take->finished);
  // Captures the session and a copy of the folder, not the recorder, so a later SetCacheDirectory
  // does not affect the cleaning after this take.
  const auto run = [session = take->session, folder = cacheDirectory_] {
    session->Run();
    // A take cut off by the recorder going leaves no file, and no time to lose at the exit.
    const std::filesystem::path file = session->Result().file;
    if (!file.empty()) RemoveOldTakes(folder, file);
  };
  // On failure take_ is still null and the status still Idle, so a new start can be tried.
  if (!worker_.Post(run)) {
    stopAudio();
    return Refuse("no thread can be started for the encoder");
  }
  take->serial = ++serial_;
  take->settings = settings;
  // A sample rate of 0 tells the capture that the take has no audio track.
  take->capture = std::make_unique<TakeCapture>(queue, *texture, settings.frameRate,
                                                settings.audio ? settings.sampleRate : 0);
  take->capture->SetWaitForEncoder(waitForEncoder_);
  take->feed = feed;
  const std::uint64_t serial = take->serial;
  take_ = std::move(take);
  status_ = RecorderStatus::Recording;
  // Registered before the caller's continuations, so the status is right when the caller hears.
  started.Then([self = Engine::Ref<Recorder>(this), serial](const Engine::AsyncOp<>& op) {
    if (Recorder* recorder = self.Get()) recorder->OnStartDone(serial, op);
  });
  // Holds a Ref and the serial instead of a plain pointer: the recorder may be gone, or busy with
  // another take, when the operation ends.
  take_->finished.Then([self = Engine::Ref<Recorder>(this), serial](const Engine::AsyncOp<>&) {
    if (Recorder* recorder = self.Get()) recorder->OnTakeDone(serial);
  });
  return started;
}

// Can be called repeatedly: the first call ends the capture and the audio, later ones just return
// the same operation. Without a take it is complete at once. The file is ready only when the
// operation ends, and a new recording is refused until then.
Engine::AsyncOp<> Recorder::StopRecording() {
  if (!take_) {
    Engine::AsyncOp<> op;
    op.Complete();
    return op;
  }
  if (!take_->stopping) {
    take_->stopping = true;
    take_->capture->Finish(Engine::Time::UnscaledSinceStartAsDouble(), false);
    if (AudioManager* manager = take_->startedAudio.Get()) manager->Stop();
  }
  return take_->finished;
}

bool Recorder::PauseRecording() {
  // Until the first late update the capture has no time zero to measure a pause from.
  if (!take_ || take_->stopping || take_->beginPending) return false;
  // The capture decides first; the feed and the status change only when it agrees, so the three
  // stay in step.
  if (!take_->capture->Pause(Engine::Time::UnscaledSinceStartAsDouble())) return false;
  if (take_->feed) take_->feed->Hold(true);
  status_ = RecorderStatus::Paused;
  Engine::Log::Info("[Recorder] Recording paused");
  return true;
}

bool Recorder::ResumeRecording() {
  if (!take_ || take_->stopping) return false;
  // Mirrors PauseRecording: the feed is let go only after the capture has resumed.
  if (!take_->capture->Resume(Engine::Time::UnscaledSinceStartAsDouble())) return false;
  if (take_->feed) take_->feed->Hold(false);
  status_ = RecorderStatus::Recording;
  Engine::Log::Info("[Recorder] Recording resumed");
  return true;
}

void Recorder::OnStartDone(std::uint64_t serial, const Engine::AsyncOp<>& started) {
  if (!take_ || take_->serial != serial) return;
  // A failed start ends the take here. take_ is then empty, so OnTakeDone ignores this serial and
  // no completion event is raised.
  if (!started.Succeeded()) {
    Engine::Log::Error("[Recorder] " + Engine::FaultMessage(started.Fault()));
    EndTake();
    return;
  }
  // The take's time zero is this frame's late update, once the frame's sound is in the feed.
  take_->beginPending = true;
  const TakeSettings& s = take_->settings;
  Engine::Log::Info("[Recorder] Recording started: " + Size(s.width, s.height) + " at " +
                    std::to_string(s.frameRate) + " fps, " + std::to_string(s.videoBitRate) +
                    " bit/s, audio " + std::string(EnumName(audioMode_)));
}

void Recorder::OnTakeDone(std::uint64_t serial) {
  if (!take_ || take_->serial != serial) return;
  // Copied, with the frame count, before EndTake destroys the take they come from.
  const TakeSession::Outcome outcome = take_->session->Result();
  const std::int64_t frames = take_->capture->Frames();
  // Comes before the event, so a listener finds the recorder Idle and may start the next recording
  // from its handler.
  EndTake();
  if (!outcome.started) return;  // the start's fault has told it all
  // Frames() leaves out the dropped ones, so the total is the sum: 290 captured and 10 dropped
  // reads "10 of 300".
  if (lastDropped_ > 0) {
    Engine::Log::Warning("[Recorder] Dropped " + std::to_string(lastDropped_) + " of " +
                         std::to_string(frames + static_cast<std::int64_t>(lastDropped_)) +
                         " frames: the encoder fell behind");
  }
  std::shared_ptr<MediaAsset> asset;
  // Without a file the asset stays null, and the event is still raised, so listeners must expect
  // null for a lost take.
  if (outcome.file.empty()) {
    Engine::Log::Error("[Recorder] The recording was lost: " + outcome.problem);
  } else {
    Engine::Log::Info("[Recorder] Recording finished: " + outcome.file.string() + " (" +
                      std::to_string(outcome.videoFrames) + " frames, " +
                      Engine::FormatValue(outcome.seconds, "0.00") + " s)");
    // A take can have a file and a problem at once, for instance one that ended early; it is
    // delivered and the problem only logged.
    if (!outcome.problem.empty()) Engine::Log::Warning("[Recorder] " + outcome.problem);
    asset = std::make_shared<MediaAsset>(outcome.file);
  }
  onRecordingCompleted_.Raise(asset);
}

// Needs a take. It stops the audio only when StopRecording has not done so already; a manager that
// was started again in the meantime keeps running.
void Recorder::EndTake() {
  if (AudioManager* manager = take_->startedAudio.Get(); manager && !take_->stopping) manager->Stop();
  if (take_->feed) take_->feed->Hold(false);
  // Has to be read before the reset below destroys the capture.
  lastDropped_ = take_->capture->Dropped();
  take_.reset();
  status_ = RecorderStatus::Idle;
}

// Runs once for each folder in a row: a repeated call gets the first operation back, whatever its
// outcome, and a changed cache directory starts a new recovery.
Engine::AsyncOp<> Recorder::RecoverTakes() {
  if (recovery_ && recoveredFolder_ == cacheDirectory_) return *recovery_;
  recoveredFolder_ = cacheDirectory_;
  Engine::AsyncOp<> op;
  recovery_ = op;
  // Shared by the worker, which fills it, and the continuation, which reads it only after the
  // operation has ended, so it needs no lock.
  auto found = std::make_shared<std::vector<std::filesystem::path>>();
  // Registered before the work is posted and before the caller sees the operation, so the
  // recovered list is filled when the caller's own continuation runs. It does not look at the
  // outcome: takes found before the cleaning failed are still listed.
  op.Then([self = Engine::Ref<Recorder>(this), found](const Engine::AsyncOp<>&) {
    Recorder* recorder = self.Get();
    if (!recorder) return;
    for (const std::filesystem::path& file : *found) {
      recorder->recovered_.push_back(std::make_shared<MediaAsset>(file));
    }
  });
  // An exception must not leave the worker's job, as nobody would then end the operation; it
  // becomes the operation's fault.
  const bool posted = worker_.Post([folder = cacheDirectory_, found, op] {
    try {
      *found = TakeRecovery::Run(folder);
      RemoveOldTakes(folder, {});
      op.Complete();
    } catch (...) {
      op.Fail(std::current_exception());
    }
  });
  if (!posted)
    op.Fail(std::make_exception_ptr(std::runtime_error("no thread can be started for the recovery")));
  return op;
}

}  // namespace Platform
