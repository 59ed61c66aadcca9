/*
 * Copies a camera device's modes, bias, frame rate and ranges into plain fields and later plays
 * them back through DeviceCameraManager's setters. Duration and ISO come in as arguments instead
 * of from the device. ApplyValues runs the narrower apply methods in turn, which callers can also
 * use alone, so the modes are set before the bias and the exposure values. The object keeps no
 * link to the device or the manager; the caller passes the manager each time.
 */
#include "app/Common/Scripts/Managers/DeviceCameraValues.h"

#include <cmath>
#include <limits>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Vantori::Common {

namespace {

std::string RangeText(Platform::ValueRange range) {
  return Engine::Format("({0}, {1})", range.min, range.max);
}

}  // namespace

// The ranges are only carried along for reading and for the debug text; none of the apply methods
// clamps to them.
DeviceCameraValues::DeviceCameraValues(const Platform::CameraDevice& device,
                                       float exposureDurationCameraValue, float isoCameraValue)
    : _focusMode(device.GetFocusMode()),
      _exposureMode(device.GetExposureMode()),
      _videoStabilizationMode(device.GetVideoStabilizationMode()),
      _whiteBalanceMode(device.GetWhiteBalanceMode()),
      _isoCameraValue(isoCameraValue),
      _exposureDurationCameraValue(exposureDurationCameraValue),
      _exposureBiasCameraValue(device.ExposureBias()),
      _frameRateCameraValue(device.FrameRate()),
      _exposureBiasRange(device.ExposureBiasRange()),
      _exposureDurationRange(device.ExposureDurationRange()),
      _isoRange(device.IsoRange()) {}

std::int32_t DeviceCameraValues::MaxFrameRateExposureDurationCameraValue() const {
  // The negated test gives -1 for NaN as well as for 0 and negatives. A duration of 0.05 leads to
  // 20, and 0.4 to 2.5, which becomes 2.
  if (!(_exposureDurationCameraValue > 0.0f)) return -1;
  // The default rounding mode sends halves to the even neighbour.
  const float rate = std::nearbyint(1.0f / _exposureDurationCameraValue);
  // A tiny duration can push the rate past what an int32 holds, and casting such a float is
  // undefined, so it is capped first. As a float the limit itself becomes 2147483648, hence >= and
  // not >.
  if (rate >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(rate);
}

void DeviceCameraValues::ApplyValues(DeviceCameraManager& manager,
                                     bool applyExposureIsoEvenIfContinuous) const {
  ApplyModeValues(manager);
  ApplyExposureIsoBiasValues(manager, applyExposureIsoEvenIfContinuous);
  manager.SetCameraPreviewFrameRate(_frameRateCameraValue);
}

void DeviceCameraValues::ApplyModeValues(DeviceCameraManager& manager) const {
  // Copies first: the manager's setters write the desired values, which may be this very object.
  const auto focus = _focusMode;
  const auto exposure = _exposureMode;
  const auto stabilization = _videoStabilizationMode;
  const auto whiteBalance = _whiteBalanceMode;
  manager.SetFocusMode(focus);
  manager.SetExposureMode(exposure);
  manager.SetVideoStabilizationModes(stabilization);
  manager.SetWhiteBalanceMode(whiteBalance);
}

void DeviceCameraValues::ApplyFrameRateValues(DeviceCameraManager& manager) const {
  manager.SetCameraPreviewFrameRate(_frameRateCameraValue);
}

void DeviceCameraValues::ApplyExposureDurationAndIsoValues(DeviceCameraManager& manager,
                                                           bool applyExposureIsoEvenIfContinuous) const {
  if (_exposureDurationCameraValue > 0.0f && _isoCameraValue > 0.0f) {
    // In Continuous the values are skipped without a warning: the return below serves both the
    // applied and the skipped case, so only invalid values reach the log.
    if (_exposureMode != Platform::ExposureMode::Continuous || applyExposureIsoEvenIfContinuous) {
      manager.SetExposureDurationCamera(_exposureDurationCameraValue, _isoCameraValue);
    }
    return;
  }
  Engine::Log::Warning(Engine::Format(
      "Trying to Apply ApplyExposureIsoModes, but values are not valid _exposureDurationCameraValue: {0} "
      "_isoCameraValue: {1}",
      _exposureDurationCameraValue, _isoCameraValue));
}

void DeviceCameraValues::ApplyExposureIsoBiasValues(DeviceCameraManager& manager,
                                                    bool applyExposureIsoEvenIfContinuous) const {
  manager.SetExposureBiasValue(_exposureBiasCameraValue);
  ApplyExposureDurationAndIsoValues(manager, applyExposureIsoEvenIfContinuous);
}

std::string DeviceCameraValues::ToString() const {
  // Placeholders 0 to 21 pair each name with its value; 22 is the computed frame rate, whose label
  // sits in the text itself, so a new pair shifts that number.
  return Engine::Format(
      "{0}: {1},\n {2}: {3},\n {4}: {5},\n {6}: {7},\n {8}: {9},\n {10}: {11},\n {12}: {13},\n {14}: {15},\n "
      "{16}: {17},\n {18}: {19},\n {20}: {21},\n _maxCameraFpsDueToExposureDuration: {22}",
      "_focusMode", _focusMode, "_exposureMode", _exposureMode, "_videoStabilizationMode",
      _videoStabilizationMode, "_whiteBalanceMode", _whiteBalanceMode, "_isoCameraValue", _isoCameraValue,
      "_exposureDurationCameraValue", _exposureDurationCameraValue, "_exposureBiasCameraValue",
      _exposureBiasCameraValue, "_exposureBiasRange", RangeText(_exposureBiasRange), "_exposureDurationRange",
      RangeText(_exposureDurationRange), "_isoRange", RangeText(_isoRange), "_frameRateCameraValue",
      _frameRateCameraValue, MaxFrameRateExposureDurationCameraValue());
}

}  // namespace Vantori::Common
