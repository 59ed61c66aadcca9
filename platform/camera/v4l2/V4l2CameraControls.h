#pragma once

#include <mutex>
#include <optional>

#include "platform/camera/CameraTypes.h"
#include "platform/camera/v4l2/V4l2Control.h"

namespace Platform {

// The camera's modes and manual values mapped onto the V4L2 controls a device has. A mode whose
// controls are missing is unsupported and ignored; values are clamped to the controls' ranges and
// steps; automatic controls are switched off before a manual value is written, and every write is
// read back, so the getters tell what the device holds. While the device is closed or gone the
// settings are held and written again, in the same order, when it is attached.
// Thread-safe: the main thread sets and reads, the capture thread attaches and samples.
class V4l2CameraControls {
 public:
  // The ISO-like scale a plain gain control is spread over.
  static constexpr float kGainIsoMinimum = 100.0f;
  static constexpr float kGainIsoMaximum = 1600.0f;
  // V4L2 counts exposure time in units of 100 µs.
  static constexpr float kExposureUnitSeconds = 0.0001f;

  V4l2CameraControls();

  // Learns the controls of an open device and the values it holds; only the first call counts.
  void Probe(V4l2Device& device);
  bool Probed() const;
  // Writes the held settings to the device (a device that was unplugged has forgotten them) and
  // from then on sends changes to it; the device stays the caller's and must outlive Detach.
  void Attach(V4l2Device& device);
  void Detach();
  // Reads back what automatic exposure has moved; the capture thread calls it every few frames.
  void Sample();

  ExposureMode GetExposureMode() const;
  bool IsExposureModeSupported(ExposureMode mode) const;
  void SetExposureMode(ExposureMode mode);
  float ExposureBias() const;
  ValueRange ExposureBiasRange() const;
  void SetExposureBias(float bias);
  // Absent when the device does not tell its exposure time.
  std::optional<float> ExposureDuration() const;
  ValueRange ExposureDurationRange() const;
  float Iso() const;
  ValueRange IsoRange() const;
  void SetExposureDurationAndIso(float durationSeconds, float iso);

  WhiteBalanceMode GetWhiteBalanceMode() const;
  bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const;
  void SetWhiteBalanceMode(WhiteBalanceMode mode);

  FocusMode GetFocusMode() const;
  bool IsFocusModeSupported(FocusMode mode) const;
  void SetFocusMode(FocusMode mode);

  VideoStabilizationMode GetVideoStabilizationMode() const;
  bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const;
  void SetVideoStabilizationMode(VideoStabilizationMode mode);

  bool HasTorch() const;
  float TorchLevel() const;
  void SetTorchLevel(float level);
  bool HasFlash() const;
  FlashMode GetFlashMode() const;
  void SetFlashMode(FlashMode mode);

 private:
  // The callers hold mutex_.
  ExposureMode ExposureModeLocked() const;
  bool ExposureModeSupportedLocked(ExposureMode mode) const;
  std::int32_t AutomaticExposureItem() const;
  V4l2Control* SensitivityControl();
  const V4l2Control* SensitivityControl() const;
  float IsoOf(std::int32_t raw) const;
  std::int32_t RawIso(float iso) const;
  void WriteManualExposure(std::int32_t exposure, std::int32_t sensitivity);
  void SwitchSensitivityAutomatic(bool automatic);
  int Write(V4l2Control& control, std::int32_t value);
  void Restore();

  mutable std::mutex mutex_;
  V4l2Device* device_ = nullptr;
  bool probed_ = false;
  // Both Locked and Manual run the driver's manual exposure; this tells them apart.
  bool exposureLocked_ = false;
  // The manual values the app asked for, kept for Manual while another mode runs.
  std::optional<std::int32_t> manualExposure_;
  std::optional<std::int32_t> manualSensitivity_;

  V4l2Control exposureAuto_;
  V4l2Control exposureAbsolute_;
  V4l2Control isoSensitivity_;
  V4l2Control isoSensitivityAuto_;
  V4l2Control gain_;
  V4l2Control autoGain_;
  V4l2Control exposureBias_;
  V4l2Control brightness_;
  V4l2Control autoWhiteBalance_;
  V4l2Control whiteBalanceTemperature_;
  V4l2Control focusAuto_;
  V4l2Control focusAbsolute_;
  V4l2Control stabilization_;
  V4l2Control ledMode_;
  V4l2Control torchIntensity_;
  V4l2Control strobe_;
  V4l2Control strobeStop_;
};

}  // namespace Platform
