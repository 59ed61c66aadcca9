#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/camera/CameraDevice.h"

namespace Platform {

// The one camera of a file source: a recording cannot be re-exposed, so it offers only the automatic
// modes, no torch or flash, and the file's own frame rate. Exposure values are unknown and read 0.
// The controls are for the main thread; the setters accept only what the camera offers and otherwise change
// nothing.
class FileCameraDevice : public CameraDevice {
 public:
  explicit FileCameraDevice(std::string name);

  // The rate of the opened file (rounded, at least 1); 30 until a file is opened. Any thread.
  void SetFileFrameRate(int framesPerSecond);

  std::string Name() const override { return name_; }
  CameraFacing Facing() const override { return CameraFacing::World; }

  FocusMode GetFocusMode() const override { return FocusMode::Continuous; }
  bool IsFocusModeSupported(FocusMode mode) const override { return mode == FocusMode::Continuous; }
  void SetFocusMode(FocusMode) override {}
  bool IsFocusPointSupported() const override { return false; }
  void SetFocusPoint(float, float) override {}

  ExposureMode GetExposureMode() const override { return ExposureMode::Continuous; }
  bool IsExposureModeSupported(ExposureMode mode) const override { return mode == ExposureMode::Continuous; }
  void SetExposureMode(ExposureMode) override {}
  float ExposureBias() const override { return 0.0f; }
  ValueRange ExposureBiasRange() const override { return {}; }
  void SetExposureBias(float) override {}
  float ExposureDuration() const override { return 0.0f; }
  ValueRange ExposureDurationRange() const override { return {}; }
  float Iso() const override { return 0.0f; }
  ValueRange IsoRange() const override { return {}; }
  void SetExposureDurationAndIso(float, float) override {}

  WhiteBalanceMode GetWhiteBalanceMode() const override { return WhiteBalanceMode::Continuous; }
  bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const override {
    return mode == WhiteBalanceMode::Continuous;
  }
  void SetWhiteBalanceMode(WhiteBalanceMode) override {}

  VideoStabilizationMode GetVideoStabilizationMode() const override { return VideoStabilizationMode::Off; }
  bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const override {
    return mode == VideoStabilizationMode::Off;
  }
  void SetVideoStabilizationMode(VideoStabilizationMode) override {}

  int FrameRate() const override { return frameRate_.load(); }
  int DefaultFrameRate() const override { return frameRate_.load(); }
  std::vector<int> SupportedFrameRates() const override { return {frameRate_.load()}; }
  void SetFrameRate(int) override {}

  bool HasTorch() const override { return false; }
  float TorchLevel() const override { return 0.0f; }
  void SetTorchLevel(float) override {}

  bool HasFlash() const override { return false; }
  FlashMode GetFlashMode() const override { return FlashMode::Off; }
  void SetFlashMode(FlashMode) override {}

 private:
  const std::string name_;
  std::atomic<int> frameRate_ = 30;
};

}  // namespace Platform
