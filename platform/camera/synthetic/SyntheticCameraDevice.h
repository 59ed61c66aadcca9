#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/synthetic/SyntheticCameraOptions.h"
#include "platform/camera/synthetic/SyntheticShot.h"

namespace Platform {

// One camera of the synthetic source, with a phone's controls. Automatic exposure steers duration
// and ISO towards a mid-grey picture (shifted by the bias), automatic white balance towards a grey
// average; Locked freezes what they reached, Manual exposes with the values the app set. Focus,
// stabilisation and flash are kept but do not change the picture (a fixed-focus lens on a still
// stand, and a flash fires only for photos, which this camera does not take). The
// controls are called on the main thread; the producer (any one thread) reads Shot and calls Meter.
class SyntheticCameraDevice : public CameraDevice {
 public:
  // Sensor value per unit of scene radiance at one second and ISO 1.
  static constexpr float kSensitivity = 0.386f;

  SyntheticCameraDevice(std::string name, CameraFacing facing, const SyntheticCameraOptions& options);

  std::string Name() const override { return name_; }
  CameraFacing Facing() const override { return facing_; }

  FocusMode GetFocusMode() const override;
  bool IsFocusModeSupported(FocusMode mode) const override;
  void SetFocusMode(FocusMode mode) override;
  bool IsFocusPointSupported() const override { return true; }
  void SetFocusPoint(float x, float y) override;

  ExposureMode GetExposureMode() const override;
  bool IsExposureModeSupported(ExposureMode mode) const override;
  void SetExposureMode(ExposureMode mode) override;
  float ExposureBias() const override;
  ValueRange ExposureBiasRange() const override { return options_.exposureBiasRange; }
  void SetExposureBias(float bias) override;
  float ExposureDuration() const override;
  ValueRange ExposureDurationRange() const override { return options_.exposureDurationRange; }
  float Iso() const override;
  ValueRange IsoRange() const override { return options_.isoRange; }
  void SetExposureDurationAndIso(float durationSeconds, float iso) override;

  WhiteBalanceMode GetWhiteBalanceMode() const override;
  bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const override;
  void SetWhiteBalanceMode(WhiteBalanceMode mode) override;

  VideoStabilizationMode GetVideoStabilizationMode() const override;
  bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const override;
  void SetVideoStabilizationMode(VideoStabilizationMode mode) override;

  int FrameRate() const override;
  int DefaultFrameRate() const override { return defaultFrameRate_; }
  std::vector<int> SupportedFrameRates() const override { return frameRates_; }
  void SetFrameRate(int framesPerSecond) override;

  bool HasTorch() const override { return hasTorch_; }
  float TorchLevel() const override;
  void SetTorchLevel(float level) override;

  bool HasFlash() const override { return hasFlash_; }
  FlashMode GetFlashMode() const override;
  void SetFlashMode(FlashMode mode) override;

  // Producer side: the exposure settings of the next frame (the scene-dependent fields are left to
  // the caller), and what that frame measured, which moves the automatic controls on.
  SyntheticShot Shot() const;
  void Meter(const SyntheticMeter& meter);
  std::array<float, 2> FocusPoint() const;

 private:
  float GainLocked() const { return kSensitivity * duration_ * iso_; }
  void SplitExposure(float gain);

  const std::string name_;
  const CameraFacing facing_;
  const SyntheticCameraOptions options_;
  const std::vector<int> frameRates_;
  const int defaultFrameRate_;
  const bool hasTorch_;
  const bool hasFlash_;

  mutable std::mutex mutex_;
  FocusMode focus_ = FocusMode::Continuous;
  std::array<float, 2> focusPoint_{0.5f, 0.5f};
  ExposureMode exposure_ = ExposureMode::Continuous;
  float bias_ = 0.0f;
  float duration_;
  float iso_;
  float manualDuration_ = 0.0f;  // 0: not set; Manual then starts from the current exposure
  float manualIso_ = 0.0f;
  WhiteBalanceMode whiteBalance_ = WhiteBalanceMode::Continuous;
  std::array<float, 3> whiteBalanceGains_{1.0f, 1.0f, 1.0f};
  VideoStabilizationMode stabilization_ = VideoStabilizationMode::Standard;
  int frameRate_;
  float torch_ = 0.0f;
  FlashMode flash_ = FlashMode::Off;
};

}  // namespace Platform
