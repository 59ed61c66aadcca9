#pragma once

#include <string_view>

namespace Platform {

// The video player's vocabulary. The names are also what log lines print (Format uses EnumName).

// What a player's listeners hear, always on the main thread.
enum class MediaPlayerEventType {
  Started,            // playback began from the start: after an open, a stop or the end
  FirstFrameReady,    // the first frame of the opened file is in the texture
  FinishedPlaying,    // the last frame has been shown for its time
  Closing,            // the media is being closed (another open, CloseMedia)
  Error,              // the file broke during playback; the event carries the code
  SubtitleChange,     // the subtitle due is another one
  ResolutionChanged,  // the texture got another size
  PropertiesChanged   // the media information (size, orientation, duration) is that of a new file
};

// Why a file cannot be played. None for events other than Error.
enum class MediaPlayerErrorCode {
  None,
  FileNotFound,   // no file at that path
  NotAMediaFile,  // empty, or nothing FFmpeg reads as media
  NoVideoStream,  // media without a picture (sound only)
  DecodeError,    // the pictures do not decode, or the file cannot be read
  Truncated       // the file ends before what it says it holds
};

// How a producer packs stereo views into its textures.
enum class StereoPacking { None, TopBottom, LeftRight, CustomUV, TwoTextures };

// How a producer packs transparency beside the colour.
enum class AlphaPacking { None, TopBottom, LeftRight };

enum class Transparency { Opaque, Transparent };

// Which way the stored picture must turn to be shown upright.
enum class VideoOrientation {
  Landscape = 0,
  LandscapeFlipped = 1,
  Portrait = 2,
  PortraitFlipped = 3,
  PortraitHorizontalMirror = 4
};

constexpr std::string_view EnumName(MediaPlayerEventType type) {
  switch (type) {
    case MediaPlayerEventType::Started:
      return "Started";
    case MediaPlayerEventType::FirstFrameReady:
      return "FirstFrameReady";
    case MediaPlayerEventType::FinishedPlaying:
      return "FinishedPlaying";
    case MediaPlayerEventType::Closing:
      return "Closing";
    case MediaPlayerEventType::Error:
      return "Error";
    case MediaPlayerEventType::SubtitleChange:
      return "SubtitleChange";
    case MediaPlayerEventType::ResolutionChanged:
      return "ResolutionChanged";
    case MediaPlayerEventType::PropertiesChanged:
      return "PropertiesChanged";
  }
  return "Started";
}

constexpr std::string_view EnumName(MediaPlayerErrorCode code) {
  switch (code) {
    case MediaPlayerErrorCode::None:
      return "None";
    case MediaPlayerErrorCode::FileNotFound:
      return "FileNotFound";
    case MediaPlayerErrorCode::NotAMediaFile:
      return "NotAMediaFile";
    case MediaPlayerErrorCode::NoVideoStream:
      return "NoVideoStream";
    case MediaPlayerErrorCode::DecodeError:
      return "DecodeError";
    case MediaPlayerErrorCode::Truncated:
      return "Truncated";
  }
  return "None";
}

}  // namespace Platform
