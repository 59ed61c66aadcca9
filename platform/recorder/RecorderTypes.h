#pragma once

#include <string_view>

namespace Platform {

// The recorder's vocabulary. The names are also what log lines print (Format uses EnumName).

enum class RecorderStatus { Idle = 0, Recording = 1, Paused = 2 };

// What the recorder does with a finished take by itself. Custom: nothing but raising its completion
// event; the app saves, shares or deletes.
enum class RecordingAction { Custom = 0 };

// Where a take's sound comes from. AudioListener is the app's own sound output, which the desktop app
// does not have: such a take gets a silent audio track, as a phone's would while the app plays nothing.
enum class AudioMode { None = 0, AudioListener = 1, AudioDevice = 2 };

// ScreenSize: the video has the size of Engine::Screen at the start; Custom: the size set on the recorder.
enum class ResolutionMode { ScreenSize = 0, Custom = 1 };

// What an audio manager records: the default capture device, or a tone made from the engine clock
// (headless runs and tests, where a microphone is neither there nor wanted).
enum class AudioInput { Microphone = 0, Tone = 1 };

constexpr std::string_view EnumName(RecorderStatus status) {
  switch (status) {
    case RecorderStatus::Idle:
      return "Idle";
    case RecorderStatus::Recording:
      return "Recording";
    case RecorderStatus::Paused:
      return "Paused";
  }
  return "Idle";
}

constexpr std::string_view EnumName(RecordingAction) {
  return "Custom";
}

constexpr std::string_view EnumName(AudioMode mode) {
  switch (mode) {
    case AudioMode::None:
      return "None";
    case AudioMode::AudioListener:
      return "AudioListener";
    case AudioMode::AudioDevice:
      return "AudioDevice";
  }
  return "None";
}

constexpr std::string_view EnumName(ResolutionMode mode) {
  return mode == ResolutionMode::Custom ? "Custom" : "ScreenSize";
}

constexpr std::string_view EnumName(AudioInput input) {
  return input == AudioInput::Tone ? "Tone" : "Microphone";
}

}  // namespace Platform
