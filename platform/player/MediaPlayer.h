#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Texture2D.h"
#include "platform/player/AudioOutput.h"
#include "platform/player/MediaInfo.h"
#include "platform/player/PlaybackClock.h"
#include "platform/player/PlayerTypes.h"
#include "platform/player/SubtitleSpan.h"
#include "platform/player/SubtitleTrack.h"

namespace Platform {

class AudioRing;
class FrameQueue;
class VideoDecoder;
struct VideoFrame;

// The scene's video player. Opening checks what can be known at once (the file is there, whole, a
// video whose first picture decodes) and reports it as the result; a file that breaks later raises
// the Error event. A decoder thread keeps a few frames ahead; every update shows in the texture the
// frame due at the engine's time, so a stepped clock plays frame-exact. The sound plays through the
// default sound device when there is one; the picture never waits for it. Events are raised from
// the update, on the main thread, as are all calls.
class MediaPlayer : public Engine::Component {
 public:
  using EventStream = Engine::Event<MediaPlayer*, MediaPlayerEventType, MediaPlayerErrorCode>;

  MediaPlayer();
  ~MediaPlayer() override;

  // An absolute path or a file:// address of a local file. Closes what was open; plays at once
  // when `autoPlay`, else shows the first frame paused. False, with a warning and LastError(), when
  // the file cannot be played.
  bool OpenMedia(std::string_view pathOrUrl, bool autoPlay);
  // Raises Closing when something was open.
  void CloseMedia();
  // The local path of the open file; empty when none is.
  const std::string& MediaPath() const { return path_; }
  // Why the last open failed or the last playback stopped; None when all went well.
  MediaPlayerErrorCode LastError() const { return lastError_; }

  // After the end, playing starts over from the first frame.
  void Play();
  void Pause();
  // Playback ends; the next play starts from the first frame.
  void Stop();
  // To the first frame, paused.
  void Rewind();
  // Shows exactly frame `frame` (clamped to the video's frames), decoded from the key frame before
  // it; playing goes on from there.
  void SeekToFrame(int frame);
  // Playing, or about to once the frame sought is there.
  bool IsPlaying() const { return playing_; }

  // Seconds of the media where playback stands.
  double CurrentTime() const;
  double Duration() const { return info_.durationSeconds; }
  // The frame shown (the one sought, while it is being decoded).
  int CurrentFrame() const;
  int HighestFrame() const;
  int Width() const;
  int Height() const;

  EventStream& Events() { return events_; }

  // The texture producer: one RGBA texture holding the current frame, rows top first (null before the
  // first frame), packed neither for stereo nor for transparency.
  Engine::Texture2D* GetTexture(int index = 0) const { return index == 0 ? texture_.get() : nullptr; }
  int GetTextureCount() const { return 1; }
  StereoPacking GetTextureStereoPacking() const { return StereoPacking::None; }
  AlphaPacking GetTextureAlphaPacking() const { return AlphaPacking::None; }
  Transparency GetTextureTransparency() const { return Transparency::Opaque; }
  bool RequiresVerticalFlip() const { return false; }
  // The media information: how the picture must turn to be upright (from the file's display matrix),
  // and whether frames are handed over in linear colour (they are in sRGB).
  VideoOrientation GetOrientation() const { return info_.orientation; }
  bool SupportsLinearColorSpace() const { return false; }

  // Subtitles from a SubRip file, relative to the app's read-only asset folder, for the open media
  // (closing it ends them). False, with a warning, when the file cannot be read or holds no cue: the
  // video then plays without subtitles. SubtitleChange is raised whenever the text due changes.
  bool EnableSubtitles(std::string_view relativePath);
  // The text of the subtitles due now, with their markup, lines joined by "\n"; empty between them.
  const std::string& CurrentSubtitleText() const { return subtitleText_; }

  // Stepped runs (headless, tests), whose clock is not the wall's: each update waits for the decoder
  // to have the frame due instead of showing a late one. Off by default: a live app never waits.
  bool WaitsForDecoder() const { return waitForDecoder_; }
  void SetWaitForDecoder(bool wait) { waitForDecoder_ = wait; }
  // Whether a file's sound is played; read at the next open.
  bool AudioOutputEnabled() const { return audioOutputEnabled_; }
  void SetAudioOutputEnabled(bool enabled) { audioOutputEnabled_ = enabled; }
  // Frames of the open file that were due together with a later one and never shown.
  std::uint64_t SkippedFrames() const { return skippedFrames_; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Release();
  bool Refuse(const std::string& path, MediaPlayerErrorCode error, const std::string& reason);
  void OpenSound();
  void TakeSoughtFrame(double now);
  void Advance(double now);
  void CheckEnd(double now);
  void Show(const VideoFrame& frame);
  void StartClock(double now, double position);
  void Fail(MediaPlayerErrorCode error, const std::string& reason);
  void Queue(MediaPlayerEventType type, MediaPlayerErrorCode error = MediaPlayerErrorCode::None);
  void RaisePending();
  void UpdateSubtitle();
  void EndSubtitles();
  double FrameSeconds() const { return 1.0 / info_.frameRate; }

  std::string path_;
  MediaPlayerErrorCode lastError_ = MediaPlayerErrorCode::None;
  MediaInfo info_;
  EventStream events_;
  std::vector<std::pair<MediaPlayerEventType, MediaPlayerErrorCode>> pending_;

  std::shared_ptr<FrameQueue> queue_;
  std::shared_ptr<AudioRing> sound_;
  AudioOutput audio_;
  std::unique_ptr<VideoDecoder> decoder_;  // after what it feeds: stopped before they go
  std::unique_ptr<Engine::Texture2D> texture_;
  PlaybackClock clock_;
  std::uint64_t generation_ = 0;

  bool playing_ = false;
  bool awaitingFrame_ = false;  // a seek (the open's too) waits for its frame
  int soughtFrame_ = 0;
  int shownFrame_ = 0;
  double shownSeconds_ = 0.0;
  bool firstFrameShown_ = false;
  bool startPending_ = false;  // the next start of the clock begins a playback: Started
  bool ended_ = false;         // FinishedPlaying or Error was raised for this playback
  std::uint64_t skippedFrames_ = 0;

  std::optional<SubtitleTrack> subtitles_;
  SubtitleSpan subtitleSpan_;  // where subtitleText_ holds; empty until the first look
  std::string subtitleText_;
  bool waitForDecoder_ = false;
  bool audioOutputEnabled_ = true;
  bool noSoundLogged_ = false;
};

}  // namespace Platform
