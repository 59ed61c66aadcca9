#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/CameraBackend.h"
#include "platform/camera/file/FileCameraDevice.h"

namespace EffectQuality {

// An outside recording as a camera: the plate (the empty scene) frame after frame until told to go
// on, then the numbered pictures once each in name order, one per engine frame; after the last the
// camera shows nothing new. Every picture must have the plate's size (one that has not, or cannot
// be read, is skipped with a warning). Stepped only: pictures are loaded in Pump on the main thread.
class SequenceBackend : public Platform::CameraBackend {
 public:
  SequenceBackend(std::vector<std::uint8_t> plate, int width, int height,
                  std::vector<std::filesystem::path> pictures);

  std::string Describe() const override;
  int DeviceCount() const override { return 1; }
  Platform::FileCameraDevice& Device(int) override { return device_; }
  Engine::AsyncOp<> Start(int index) override;
  Engine::AsyncOp<> Stop() override;
  Platform::FrameExchange& Frames() override { return frames_; }
  void Pump() override;

  // From the next frame on, the pictures instead of the plate.
  void BeginPictures() { playing_ = true; }
  // Which picture the newest frame showed; -1 for the plate.
  int ShownPicture() const { return shown_; }
  bool Finished() const { return playing_ && next_ >= pictures_.size(); }

 private:
  const std::vector<std::uint8_t> plate_;
  const int width_;
  const int height_;
  const std::vector<std::filesystem::path> pictures_;
  Platform::FileCameraDevice device_{"Outside sequence"};
  Platform::FrameExchange frames_;
  std::optional<Engine::AsyncOp<>> starting_;
  bool streaming_ = false;
  bool playing_ = false;
  std::size_t next_ = 0;
  int shown_ = -1;
  std::int64_t frameIndex_ = 0;
};

}  // namespace EffectQuality
