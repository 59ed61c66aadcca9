#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/player/MediaInfo.h"
#include "platform/player/PlayerTypes.h"

struct AVFrame;

namespace Platform {

// One local media file read with libavformat and decoded with libavcodec: its picture stream and,
// when asked for, its sound. Opening checks what can be known at once: that the file is there, is
// whole (an MP4 whose boxes run past its end is cut), is media with a picture, and that its first
// picture decodes. Only the file protocol is used, so no name or content can reach the network. Used
// by one thread at a time; opened on the main thread, then read on the decoder's.
class MediaFile {
 public:
  struct Opened {
    std::unique_ptr<MediaFile> file;  // null when the open failed
    MediaPlayerErrorCode error = MediaPlayerErrorCode::None;
    std::string reason;
  };
  enum class Step { Video, Audio, End, Failed };

  // The file stands at its start afterwards.
  static Opened Open(const std::filesystem::path& path, bool withAudio);
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  const MediaInfo& Info() const;
  // Stops decoding the sound (there is nothing to play it on).
  void DiscardSound();
  // Decodes on to the next picture (VideoFrame) or sound (AudioFrame); End after the last one; Failed
  // when the file breaks (shortened since it was opened, unreadable, pictures that stop decoding).
  Step Next();
  const AVFrame& VideoFrame() const;
  const AVFrame& AudioFrame() const;
  // A picture's place: its presentation time from the start of the stream, and that times the frame
  // rate, rounded.
  double VideoSeconds(const AVFrame& frame) const;
  std::int64_t FrameIndex(const AVFrame& frame) const;
  // A sound frame's presentation time on the same timeline.
  double AudioSeconds(const AVFrame& frame) const;
  // Positions the file at the key frame at or before `frame` (at its start when the container cannot
  // seek there); the decoders start over. False, with the reason, when it cannot be positioned.
  bool SeekToKeyFrameBefore(std::int64_t frame, std::string* reason);
  MediaPlayerErrorCode FailureCode() const;
  const std::string& FailureReason() const;

 private:
  struct State;
  explicit MediaFile(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Platform
