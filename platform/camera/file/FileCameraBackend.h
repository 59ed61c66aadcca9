#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/camera/CameraBackend.h"
#include "platform/camera/file/FileCameraDevice.h"
#include "platform/camera/file/FileImageFolder.h"
#include "platform/camera/file/FileVideoReader.h"

namespace Platform {

// The "file" source: one world-facing camera showing a video file at the file's frame rate, or the
// PNG/JPEG pictures of a folder in name order at 30 fps, both starting over at their end. Live pacing
// decodes on a worker thread on the wall clock; stepped pacing makes one frame per Pump on the main
// thread. A file that cannot be played fails Start with a fault naming it (and a log line); one that
// stops yielding frames later is reported lost through Frames(). Main thread.
class FileCameraBackend : public CameraBackend {
 public:
  FileCameraBackend(std::filesystem::path path, CameraPacing pacing);
  ~FileCameraBackend() override;

  // The registry's factory: `argument` is the path; null (logged) when it is empty.
  static std::unique_ptr<CameraBackend> Create(const std::string& argument, CameraPacing pacing);

  std::string Describe() const override;
  int DeviceCount() const override { return 1; }
  FileCameraDevice& Device(int index) override;
  Engine::AsyncOp<> Start(int index) override;
  Engine::AsyncOp<> Stop() override;
  FrameExchange& Frames() override { return frames_; }
  void Pump() override;

 private:
  // What is being played and how far; owned by whichever thread produces.
  struct Playback {
    std::unique_ptr<FileVideoReader> video;
    std::optional<FileImageFolder> folder;
    std::size_t nextImage = 0;
    std::int64_t frameIndex = 0;
    double interval = 1.0 / 30.0;
  };

  // Opens the video (the folder is loaded beforehand, on the main thread); false with the reason.
  bool OpenVideo(Playback& playback, std::string* error);
  // Publishes the next frame; false with the reason when the file yields no more.
  bool Produce(Playback& playback, std::string* error);
  std::string Fault(const std::string& reason) const;
  void Lose(const std::string& reason);
  // Ends the running stream; after it returns nothing more is published.
  void EndStream();
  void RunWorker(Playback playback, Engine::AsyncOp<> start);

  const std::filesystem::path path_;
  const CameraPacing pacing_;
  FileCameraDevice device_;
  FrameExchange frames_;

  std::optional<Playback> stepped_;  // the stepped stream, main thread

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread worker_;  // the live stream
};

}  // namespace Platform
