#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/recorder/TakeSettings.h"

namespace Platform {

// Encodes one take into a file as it is recorded. Used by one thread at a time (the recorder's
// worker). Every operation returns false with the reason when it fails; the take then ends. A writer
// destroyed before Finish leaves its file as a crash would, for the recovery to finish.
class TakeWriter {
 public:
  virtual ~TakeWriter() = default;

  // One picture of the settings' source size (RGBA, rows top first) as output frame `index`; the
  // indices of the frames rise, gaps are frames that were dropped.
  virtual bool WriteVideo(std::span<const std::uint8_t> rgba, std::int64_t index, std::string* error) = 0;
  // The last picture again (black before the first one) as frame `index`.
  virtual bool RepeatVideo(std::int64_t index, std::string* error) = 0;
  // Interleaved samples, appended to the audio track; ignored by a take without audio.
  virtual bool WriteAudio(std::span<const float> samples, std::string* error) = 0;
  // Flushes the encoders and ends the file; it stays where it is.
  virtual bool Finish(std::string* error) = 0;
  // Bytes handed to the file so far.
  virtual std::uint64_t BytesWritten() const = 0;
};

// Makes the writer for a take's file; null, with the reason, when the take cannot be encoded.
using TakeWriterFactory = std::function<std::unique_ptr<TakeWriter>(
    const TakeSettings& settings, const std::filesystem::path& file, std::string* error)>;

}  // namespace Platform
