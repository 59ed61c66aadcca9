#pragma once

#include <cstdint>
#include <string>

#include "platform/camera/CameraDevice.h"
#include "platform/camera/CameraTypes.h"

namespace Vantori::Common {

class DeviceCameraManager;

// A snapshot of a camera's modes, manual exposure values, bias and frame rate, with the ranges the
// device had when it was taken; applied back through the camera manager, whose setters refuse what
// the device cannot do. A plain value.
class DeviceCameraValues {
 public:
  // Modes, bias, ranges and frame rate from the device; duration and ISO as the latest frames
  // reported them (the device's own reading can lag behind the picture).
  DeviceCameraValues(const Platform::CameraDevice& device, float exposureDurationCameraValue,
                     float isoCameraValue);

  Platform::FocusMode FocusMode() const { return _focusMode; }
  void SetFocusMode(Platform::FocusMode mode) { _focusMode = mode; }
  Platform::ExposureMode ExposureMode() const { return _exposureMode; }
  void SetExposureMode(Platform::ExposureMode mode) { _exposureMode = mode; }
  Platform::VideoStabilizationMode VideoStabilizationMode() const { return _videoStabilizationMode; }
  void SetVideoStabilizationMode(Platform::VideoStabilizationMode mode) { _videoStabilizationMode = mode; }
  Platform::WhiteBalanceMode WhiteBalanceMode() const { return _whiteBalanceMode; }
  void SetWhiteBalanceMode(Platform::WhiteBalanceMode mode) { _whiteBalanceMode = mode; }
  float IsoCameraValue() const { return _isoCameraValue; }
  void SetIsoCameraValue(float iso) { _isoCameraValue = iso; }
  float ExposureDurationCameraValue() const { return _exposureDurationCameraValue; }
  void SetExposureDurationCameraValue(float seconds) { _exposureDurationCameraValue = seconds; }
  float ExposureBiasCameraValue() const { return _exposureBiasCameraValue; }
  void SetExposureBiasCameraValue(float bias) { _exposureBiasCameraValue = bias; }
  std::int32_t FrameRateCameraValue() const { return _frameRateCameraValue; }
  void SetFrameRateCameraValue(std::int32_t fps) { _frameRateCameraValue = fps; }

  Platform::ValueRange ExposureBiasRange() const { return _exposureBiasRange; }
  Platform::ValueRange ExposureDurationRange() const { return _exposureDurationRange; }
  Platform::ValueRange IsoRange() const { return _isoRange; }

  // The highest frame rate the exposure duration leaves room for (1 ÷ duration, halves to even);
  // -1 for a duration of 0 or less.
  std::int32_t MaxFrameRateExposureDurationCameraValue() const;

  // Modes, then bias with duration and ISO, then frame rate.
  void ApplyValues(DeviceCameraManager& manager, bool applyExposureIsoEvenIfContinuous) const;
  // Focus, exposure, stabilisation and white balance, in that order.
  void ApplyModeValues(DeviceCameraManager& manager) const;
  void ApplyFrameRateValues(DeviceCameraManager& manager) const;
  // Only for a non-automatic exposure mode unless forced; values of 0 or less are refused with a
  // warning, since a camera given them would expose black.
  void ApplyExposureDurationAndIsoValues(DeviceCameraManager& manager,
                                         bool applyExposureIsoEvenIfContinuous) const;
  void ApplyExposureIsoBiasValues(DeviceCameraManager& manager, bool applyExposureIsoEvenIfContinuous) const;

  // One "name: value" line per field, for the debug read-outs.
  std::string ToString() const;

 private:
  Platform::FocusMode _focusMode;
  Platform::ExposureMode _exposureMode;
  Platform::VideoStabilizationMode _videoStabilizationMode;
  Platform::WhiteBalanceMode _whiteBalanceMode;
  float _isoCameraValue;
  float _exposureDurationCameraValue;
  float _exposureBiasCameraValue;
  std::int32_t _frameRateCameraValue;
  Platform::ValueRange _exposureBiasRange;
  Platform::ValueRange _exposureDurationRange;
  Platform::ValueRange _isoRange;
};

}  // namespace Vantori::Common
