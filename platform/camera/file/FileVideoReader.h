#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/camera/CameraFrame.h"

namespace Platform {

// Decodes a video file (anything FFmpeg reads) frame by frame into RGBA, starting over at its end.
// Open checks that the file really holds a decodable video before it returns. One thread at a time;
// the reader may move between threads.
class FileVideoReader {
 public:
  // Null, with the reason in `error`, when the file cannot be opened or yields no frame.
  static std::unique_ptr<FileVideoReader> Open(const std::filesystem::path& path, std::string* error);
  ~FileVideoReader();
  FileVideoReader(const FileVideoReader&) = delete;
  FileVideoReader& operator=(const FileVideoReader&) = delete;

  // Frames per second as the file states it, 30 when it states none.
  double FrameRate() const;
  // Writes the next frame's size and pixels into `frame` (its record apart from the size is left
  // alone); false, with the reason, when the file stopped yielding frames.
  bool Read(CameraFrame& frame, std::string* error);

 private:
  struct State;
  explicit FileVideoReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace Platform
