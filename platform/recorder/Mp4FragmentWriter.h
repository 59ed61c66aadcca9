#pragma once

#include <memory>

#include "platform/recorder/TakeWriter.h"

namespace Platform {

// Writes a take as fragmented MP4 (H.264 and AAC through FFmpeg): a fragment per key frame, flushed
// to the file as it ends, so a take cut off by a crash stays readable up to its last fragment.
// Pictures are converted to yuv420p on the calling thread (and scaled when the source size differs
// from the video size; a source one pixel larger is cropped). A key frame comes at least every 30
// frames, so review scrubbing lands near any point.
class Mp4FragmentWriter : public TakeWriter {
 public:
  static constexpr int KeyFrameInterval = 30;

  // Null, with the reason, when an encoder is missing or refuses the settings or the file cannot be
  // written; a file already made is then left for the caller to delete.
  static std::unique_ptr<TakeWriter> Open(const TakeSettings& settings, const std::filesystem::path& file,
                                          std::string* error);
  ~Mp4FragmentWriter() override;
  Mp4FragmentWriter(const Mp4FragmentWriter&) = delete;
  Mp4FragmentWriter& operator=(const Mp4FragmentWriter&) = delete;

  bool WriteVideo(std::span<const std::uint8_t> rgba, std::int64_t index, std::string* error) override;
  bool RepeatVideo(std::int64_t index, std::string* error) override;
  bool WriteAudio(std::span<const float> samples, std::string* error) override;
  bool Finish(std::string* error) override;
  std::uint64_t BytesWritten() const override;

 private:
  struct State;
  explicit Mp4FragmentWriter(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Platform
