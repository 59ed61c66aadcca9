/*
 * Runs playback as a small state machine on the main thread, joining a decoder, a frame queue, an
 * optional sound ring and a clock. Opening and every jump go through SeekToFrame, which stops the
 * clock and leaves the player awaiting a frame. OnUpdate then takes that frame, starts the clock
 * if playing, and afterwards picks frames by the clock's position until the queue is finished and
 * empty. Events are collected along the way and raised as the last step of OnUpdate, so listeners
 * see settled state.
 */
#include "platform/player/MediaPlayer.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "platform/player/AudioRing.h"
#include "platform/player/FrameQueue.h"
#include "platform/player/LocalMediaPath.h"
#include "platform/player/MediaFile.h"
#include "platform/player/VideoDecoder.h"

namespace Platform {

namespace {

// Advance looks at two frames at a time, so this must not fall below two.
constexpr int kQueueFrames = 4;
// How long a stepped update waits for the decoder before it goes on without the frame: far beyond
// any frame's decoding, so only a stuck decoder reaches it.
constexpr std::chrono::milliseconds kDecoderWait{10'000};

double Now() {
  return Engine::Time::UnscaledSinceStartAsDouble();
}

}  // namespace

MediaPlayer::MediaPlayer() = default;

MediaPlayer::~MediaPlayer() {
  Release();
}

bool MediaPlayer::OpenMedia(std::string_view pathOrUrl, bool autoPlay) {
  // Comes before any check, so a refused open also leaves the former media closed.
  CloseMedia();
  const std::optional<std::filesystem::path> local = LocalMediaPath(pathOrUrl);
  if (!local) {
    return Refuse(std::string(pathOrUrl), MediaPlayerErrorCode::FileNotFound, "it is not a local file");
  }
  const std::string path = local->string();
  MediaFile::Opened opened = MediaFile::Open(*local, audioOutputEnabled_);
  if (!opened.file) return Refuse(path, opened.error, opened.reason);

  info_ = opened.file->Info();
  queue_ = std::make_shared<FrameQueue>(kQueueFrames, info_.width, info_.height);
  if (info_.hasAudio) OpenSound();
  // A null sound_ covers both a file without sound and a device that would not open.
  if (!sound_) opened.file->DiscardSound();
  decoder_ = std::make_unique<VideoDecoder>(std::move(opened.file), queue_, sound_);
  std::string reason;
  if (!decoder_->Start(&reason)) {
    // Release rather than CloseMedia: a file that never began to play raises no Closing.
    Release();
    return Refuse(path, MediaPlayerErrorCode::DecodeError, reason);
  }
  path_ = path;
  lastError_ = MediaPlayerErrorCode::None;
  playing_ = autoPlay;
  firstFrameShown_ = false;
  // Started is not raised here but by StartClock, once the first frame has been taken and playback
  // runs.
  startPending_ = true;
  ended_ = false;
  skippedFrames_ = 0;
  SeekToFrame(0);
  return true;
}

void MediaPlayer::CloseMedia() {
  // The decoder stands for open media, so closing twice raises Closing once.
  if (!decoder_) return;
  if (skippedFrames_ > 0) {
    Engine::Log::Info("[MediaPlayer] " + std::to_string(skippedFrames_) + " frames of " + path_ +
                      " were due together with a later one and not shown");
  }
  Release();
  Queue(MediaPlayerEventType::Closing);
}

// The decoder goes first because it feeds the queue and the sound ring. lastError_ and the events
// already queued survive, so the reason and Closing can still be told.
void MediaPlayer::Release() {
  EndSubtitles();
  decoder_.reset();
  audio_.Close();
  queue_.reset();
  sound_.reset();
  texture_.reset();
  path_.clear();
  info_ = MediaInfo();
  playing_ = false;
  awaitingFrame_ = false;
  clock_.Set(0.0);
  shownFrame_ = 0;
  shownSeconds_ = 0.0;
}

bool MediaPlayer::Refuse(const std::string& path, MediaPlayerErrorCode error, const std::string& reason) {
  lastError_ = error;
  Engine::Log::Warning("[MediaPlayer] Cannot open " + path + " as a video (" + std::string(EnumName(error)) +
                       "): " + reason);
  return false;
}

void MediaPlayer::OpenSound() {
  sound_ = std::make_shared<AudioRing>();
  sound_->SetFormat(info_.sampleRate, info_.channels);
  std::string reason;
  if (audio_.Open(sound_, &reason)) return;
  // Dropping the ring makes the later null checks leave sound out of seeking and decoding.
  sound_.reset();
  // Said once: a machine without sound plays every video without it.
  if (!noSoundLogged_) Engine::Log::Info("[MediaPlayer] Videos play without sound: " + reason);
  noSoundLogged_ = true;
}

void MediaPlayer::Play() {
  if (!decoder_ || playing_) return;
  // The seek sets awaitingFrame_, so the clock is not started below but by TakeSoughtFrame, when
  // the first frame is there.
  if (ended_) SeekToFrame(0);
  playing_ = true;
  if (!awaitingFrame_) StartClock(Now(), clock_.Position(Now()));
}

void MediaPlayer::Pause() {
  playing_ = false;
  clock_.Stop(Now());
}

void MediaPlayer::Stop() {
  if (!decoder_) return;
  Pause();
  SeekToFrame(0);
  // This is what sets Stop apart from Rewind: the next play counts as a new playback and raises
  // Started.
  startPending_ = true;
}

void MediaPlayer::Rewind() {
  if (!decoder_) return;
  Pause();
  SeekToFrame(0);
}

void MediaPlayer::SeekToFrame(int frame) {
  if (!decoder_) return;
  // A file that states neither its frame count nor its length is sought as asked; its end answers.
  soughtFrame_ =
      std::clamp(frame, 0, info_.frameCount > 0 ? HighestFrame() : std::numeric_limits<int>::max());
  // Queue, ring and decoder all get the same new number, the first two before the decoder is told
  // to seek.
  ++generation_;
  queue_->Restart(generation_);
  if (sound_) sound_->Restart(generation_);
  decoder_->Seek(soughtFrame_, generation_);
  awaitingFrame_ = true;
  ended_ = false;
  // Also halts the clock. At 25 frames per second frame 75 gives 3.0 seconds, held until the frame
  // arrives and its own time replaces it.
  clock_.Set(soughtFrame_ * FrameSeconds());
}

double MediaPlayer::CurrentTime() const {
  if (!decoder_) return 0.0;
  if (awaitingFrame_) return soughtFrame_ * FrameSeconds();
  // Clamped because the clock runs on past the last picture until CheckEnd stops it.
  return std::clamp(clock_.Position(Now()), 0.0, Duration());
}

int MediaPlayer::CurrentFrame() const {
  return awaitingFrame_ ? soughtFrame_ : shownFrame_;
}

int MediaPlayer::HighestFrame() const {
  // A count of 300 gives 299 and an unknown count of 0 gives 0; clamping in 64 bits first keeps
  // the narrowing in range.
  return static_cast<int>(std::clamp<std::int64_t>(info_.frameCount - 1, 0, std::numeric_limits<int>::max()));
}

int MediaPlayer::Width() const {
  return texture_ ? texture_->Width() : info_.width;
}

int MediaPlayer::Height() const {
  return texture_ ? texture_->Height() : info_.height;
}

bool MediaPlayer::EnableSubtitles(std::string_view relativePath) {
  // The old subtitles end even when the new file then fails to load.
  EndSubtitles();
  const std::string name(relativePath);
  if (!decoder_) {
    Engine::Log::Warning("[MediaPlayer] Cannot show the subtitles of " + name + ": no media is open");
    return false;
  }
  // Resources refuses, with its own warning, a name that would leave the asset folder.
  const std::optional<std::filesystem::path> file = Engine::Resources::PathOf(name);
  if (!file) return false;
  // The track logs why a file gives nothing.
  subtitles_ = SubtitleTrack::Load(*file);
  if (!subtitles_) return false;
  // Looks at once, so a cue already due at the present position is not held back until the next
  // update.
  UpdateSubtitle();
  return true;
}

void MediaPlayer::UpdateSubtitle() {
  if (!subtitles_) return;
  const double position = CurrentTime();
  // The text cannot change within the span of the last look, so most updates end here.
  if (subtitleSpan_.Contains(position)) return;
  subtitleSpan_ = subtitles_->SpanAt(position);
  std::string text = subtitles_->TextAt(position);
  // A new span may carry the same text; listeners hear of changed text only.
  if (text == subtitleText_) return;
  subtitleText_ = std::move(text);
  Queue(MediaPlayerEventType::SubtitleChange);
}

void MediaPlayer::EndSubtitles() {
  subtitles_.reset();
  subtitleSpan_ = SubtitleSpan();
  if (subtitleText_.empty()) return;
  subtitleText_.clear();
  Queue(MediaPlayerEventType::SubtitleChange);
}

void MediaPlayer::OnUpdate() {
  if (decoder_) {
    const double now = Now();
    if (awaitingFrame_) {
      TakeSoughtFrame(now);
    } else if (playing_) {
      Advance(now);
    }
    // Checked after a frame may have been popped above, and while paused too, so that a decoder
    // failure is reported without playing.
    if (!awaitingFrame_ && !ended_ && queue_->Finished() && queue_->Ready() == 0) CheckEnd(now);
    if (audio_.IsOpen()) audio_.SetClock(clock_.Position(now), clock_.Running());
    UpdateSubtitle();
  }
  // Outside the test for a decoder, or the Closing queued by CloseMedia would not go out.
  RaisePending();
}

void MediaPlayer::OnDestroy() {
  Release();
  // Release may have queued a SubtitleChange; clearing afterwards keeps it from being raised.
  pending_.clear();
}

void MediaPlayer::TakeSoughtFrame(double now) {
  if (waitForDecoder_ && !queue_->WaitFor(1, kDecoderWait)) {
    Engine::Log::Warning("[MediaPlayer] The decoder of " + path_ + " is late; going on without its frame");
  }
  const VideoFrame* frame = queue_->Peek(0);
  if (!frame) {
    // Nothing came before the end: the end (or the failure) is handled as during playback.
    if (queue_->Finished()) awaitingFrame_ = false;
    // With the decoder still working, awaitingFrame_ stays set and the next update tries again.
    return;
  }
  Show(*frame);
  queue_->Pop();
  awaitingFrame_ = false;
  if (playing_) {
    // Runs from the time of the frame really shown, which may differ from the estimate SeekToFrame
    // made.
    StartClock(now, shownSeconds_);
  } else {
    clock_.Set(shownSeconds_);
  }
}

void MediaPlayer::Advance(double now) {
  const double due = clock_.Position(now) + Engine::kTimeTolerance;
  for (;;) {
    // The frame after the due one must be known too: it may be due as well.
    if (waitForDecoder_ && !queue_->WaitFor(2, kDecoderWait)) {
      Engine::Log::Warning("[MediaPlayer] The decoder of " + path_ + " is late; going on without its frame");
    }
    const VideoFrame* next = queue_->Peek(0);
    if (!next || next->seconds > due) return;
    const VideoFrame* after = queue_->Peek(1);
    if (after && after->seconds <= due) {
      queue_->Pop();
      ++skippedFrames_;
      continue;
    }
    Show(*next);
    // Popped only after Show, since `next` points at the queue's own frame.
    queue_->Pop();
    return;
  }
}

void MediaPlayer::CheckEnd(double now) {
  if (queue_->Error() != MediaPlayerErrorCode::None) {
    Fail(queue_->Error(), queue_->Reason());
    return;
  }
  // The last frame is shown for its whole time before playback counts as finished.
  if (!playing_ || clock_.Position(now) + Engine::kTimeTolerance < shownSeconds_ + FrameSeconds()) return;
  ended_ = true;
  playing_ = false;
  clock_.Stop(now);
  startPending_ = true;
  Queue(MediaPlayerEventType::FinishedPlaying);
}

void MediaPlayer::Show(const VideoFrame& frame) {
  if (!texture_) {
    texture_ = std::make_unique<Engine::Texture2D>(frame.width, frame.height, Engine::TextureFormat::RGBA32);
    Queue(MediaPlayerEventType::ResolutionChanged);
  } else if (texture_->Width() != frame.width || texture_->Height() != frame.height) {
    // The texture object is kept when the size changes, so pointers handed out by GetTexture stay
    // good.
    texture_->Reinitialize(frame.width, frame.height, Engine::TextureFormat::RGBA32);
    Queue(MediaPlayerEventType::ResolutionChanged);
  }
  texture_->SetRgba(frame.rgba);
  shownFrame_ = static_cast<int>(frame.index);
  shownSeconds_ = frame.seconds;
  if (!firstFrameShown_) {
    firstFrameShown_ = true;
    Queue(MediaPlayerEventType::PropertiesChanged);
    Queue(MediaPlayerEventType::FirstFrameReady);
  }
}

void MediaPlayer::StartClock(double now, double position) {
  clock_.Start(now, position);
  // Resuming after a pause finds this false and raises no second Started.
  if (startPending_) {
    Queue(MediaPlayerEventType::Started);
    // Listeners clear their subtitle at a start; the text already due is told again after it, or a
    // cue that began before the start would stay blank until the next change.
    if (!subtitleText_.empty()) Queue(MediaPlayerEventType::SubtitleChange);
  }
  startPending_ = false;
}

void MediaPlayer::Fail(MediaPlayerErrorCode error, const std::string& reason) {
  // Keeps OnUpdate from checking the end again, so one failure raises one Error. The media stays
  // open with its last picture.
  ended_ = true;
  playing_ = false;
  clock_.Stop(Now());
  startPending_ = true;
  lastError_ = error;
  Engine::Log::Warning("[MediaPlayer] Playback of " + path_ + " stopped (" + std::string(EnumName(error)) +
                       "): " + reason);
  Queue(MediaPlayerEventType::Error, error);
}

void MediaPlayer::Queue(MediaPlayerEventType type, MediaPlayerErrorCode error) {
  pending_.emplace_back(type, error);
}

void MediaPlayer::RaisePending() {
  // Listeners may call the player and so queue more; those are raised in this same round.
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    // Copied, and reached by index, because a listener that queues more can make the vector
    // reallocate during Raise.
    const auto [type, error] = pending_[i];
    events_.Raise(this, type, error);
  }
  pending_.clear();
}

}  // namespace Platform
