#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/v4l2/V4l2CameraControls.h"
#include "platform/camera/v4l2/V4l2ModeChooser.h"

namespace Platform {

// One webcam node as the app sees it: its controls (through V4l2CameraControls) and its frame rate,
// which the capture applies to the stream. The camera controls run on the main thread; the capture
// thread reads the wanted rate and reports the rate the driver took. Owned by its backend.
class V4l2CameraDevice : public CameraDevice {
 public:
  V4l2CameraDevice(std::string path, V4l2Capabilities identity, V4l2Mode mode, CameraFacing facing);

  // Learns an open node: null when it is no video capture node or offers no format the camera can
  // convert (with the reason in `why`). Leaves the node open.
  static std::unique_ptr<V4l2CameraDevice> Probe(const std::string& path, V4l2Device& device,
                                                 CameraFacing facing, V4l2FrameSize target,
                                                 std::string* why = nullptr);

  std::string Name() const override;
  CameraFacing Facing() const override { return facing_; }

  FocusMode GetFocusMode() const override { return controls_.GetFocusMode(); }
  bool IsFocusModeSupported(FocusMode mode) const override { return controls_.IsFocusModeSupported(mode); }
  void SetFocusMode(FocusMode mode) override { controls_.SetFocusMode(mode); }
  // UVC offers no focus region.
  bool IsFocusPointSupported() const override { return false; }
  void SetFocusPoint(float, float) override {}

  ExposureMode GetExposureMode() const override { return controls_.GetExposureMode(); }
  bool IsExposureModeSupported(ExposureMode mode) const override {
    return controls_.IsExposureModeSupported(mode);
  }
  void SetExposureMode(ExposureMode mode) override { controls_.SetExposureMode(mode); }
  float ExposureBias() const override { return controls_.ExposureBias(); }
  ValueRange ExposureBiasRange() const override { return controls_.ExposureBiasRange(); }
  void SetExposureBias(float bias) override { controls_.SetExposureBias(bias); }
  float ExposureDuration() const override { return controls_.ExposureDuration().value_or(0.0f); }
  ValueRange ExposureDurationRange() const override { return controls_.ExposureDurationRange(); }
  float Iso() const override { return controls_.Iso(); }
  ValueRange IsoRange() const override { return controls_.IsoRange(); }
  void SetExposureDurationAndIso(float durationSeconds, float iso) override {
    controls_.SetExposureDurationAndIso(durationSeconds, iso);
  }

  WhiteBalanceMode GetWhiteBalanceMode() const override { return controls_.GetWhiteBalanceMode(); }
  bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const override {
    return controls_.IsWhiteBalanceModeSupported(mode);
  }
  void SetWhiteBalanceMode(WhiteBalanceMode mode) override { controls_.SetWhiteBalanceMode(mode); }

  VideoStabilizationMode GetVideoStabilizationMode() const override {
    return controls_.GetVideoStabilizationMode();
  }
  bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const override {
    return controls_.IsVideoStabilizationModeSupported(mode);
  }
  void SetVideoStabilizationMode(VideoStabilizationMode mode) override {
    controls_.SetVideoStabilizationMode(mode);
  }

  int FrameRate() const override;
  int DefaultFrameRate() const override { return defaultRate_; }
  std::vector<int> SupportedFrameRates() const override { return mode_.framesPerSecond; }
  void SetFrameRate(int framesPerSecond) override;

  bool HasTorch() const override { return controls_.HasTorch(); }
  float TorchLevel() const override { return controls_.TorchLevel(); }
  void SetTorchLevel(float level) override { controls_.SetTorchLevel(level); }
  bool HasFlash() const override { return controls_.HasFlash(); }
  FlashMode GetFlashMode() const override { return controls_.GetFlashMode(); }
  void SetFlashMode(FlashMode mode) override { controls_.SetFlashMode(mode); }

  // --- for the capture ---
  const std::string& Path() const { return path_; }
  const V4l2Capabilities& Identity() const { return identity_; }
  const V4l2Mode& Mode() const { return mode_; }
  V4l2CameraControls& Controls() { return controls_; }
  int WantedFrameRate() const;
  // The rate the driver took; from then on FrameRate tells it.
  void SetHeldFrameRate(int framesPerSecond);
  // Called (on the main thread) when the app asks for another rate.
  void SetFrameRateListener(std::function<void()> listener);

 private:
  const std::string path_;
  const V4l2Capabilities identity_;
  const V4l2Mode mode_;
  const CameraFacing facing_;
  const int defaultRate_;
  V4l2CameraControls controls_;

  mutable std::mutex mutex_;
  int wantedRate_;
  int heldRate_;
  std::function<void()> frameRateListener_;
};

}  // namespace Platform
