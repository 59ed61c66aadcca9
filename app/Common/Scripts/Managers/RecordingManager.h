#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vantori::Common {

// The one component that turns the processed camera picture into media. For now it carries the
// recording vocabulary and events that the effect and the screens listen to; the recording itself
// comes with the recorder.
class RecordingManager : public Engine::Component {
 public:
  enum class RecordingMode : std::int32_t { None = 0, Video = 1, Photo = 2 };
  enum class StartRecordingResult : std::int32_t { None = 0, Success = 1, Error = 2 };
  enum class StopRecordingResult : std::int32_t { None = 0, Success = 1, Error = 2 };

  // Each starts with one do-nothing subscriber.
  Engine::Event<RecordingMode> OnRecordingModeSet{[](RecordingMode) {}};
  Engine::Event<> OnPreRecord{[] {}};
  Engine::Event<StartRecordingResult> OnStartRecording{[](StartRecordingResult) {}};
  Engine::Event<StopRecordingResult> OnStopRecording{[](StopRecordingResult) {}};
  Engine::Event<StopRecordingResult> OnAbortRecording{[](StopRecordingResult) {}};
  Engine::Event<std::int32_t> OnCounter{[](std::int32_t) {}};
  Engine::Event<bool> OnMediaSaved{[](bool) {}};
};

}  // namespace Vantori::Common
