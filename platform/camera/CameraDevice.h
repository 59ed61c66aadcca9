#pragma once

#include <string>
#include <vector>

#include "platform/camera/CameraTypes.h"

namespace Platform {

// One camera of a source, as the app controls it. Main thread only; a setting takes effect at once
// (from the next frame on), and a value the device cannot follow is ignored (an unsupported mode) or
// brought into its range (a clamped value). The backend owns its devices; they live as long as it.
class CameraDevice {
 public:
  virtual ~CameraDevice() = default;

  virtual std::string Name() const = 0;
  virtual CameraFacing Facing() const = 0;

  virtual FocusMode GetFocusMode() const = 0;
  virtual bool IsFocusModeSupported(FocusMode mode) const = 0;
  virtual void SetFocusMode(FocusMode mode) = 0;
  virtual bool IsFocusPointSupported() const = 0;
  // Both coordinates 0 to 1 across the picture, (0, 0) top left.
  virtual void SetFocusPoint(float x, float y) = 0;

  virtual ExposureMode GetExposureMode() const = 0;
  virtual bool IsExposureModeSupported(ExposureMode mode) const = 0;
  virtual void SetExposureMode(ExposureMode mode) = 0;
  // Exposure bias in the device's steps; steers automatic exposure.
  virtual float ExposureBias() const = 0;
  virtual ValueRange ExposureBiasRange() const = 0;
  virtual void SetExposureBias(float bias) = 0;
  // The duration (seconds) and ISO the camera exposes with now, whatever the mode.
  virtual float ExposureDuration() const = 0;
  virtual ValueRange ExposureDurationRange() const = 0;
  virtual float Iso() const = 0;
  virtual ValueRange IsoRange() const = 0;
  // The values of manual exposure, clamped to the ranges; they rule the picture while the mode is
  // Manual and are kept for it in the other modes.
  virtual void SetExposureDurationAndIso(float durationSeconds, float iso) = 0;

  virtual WhiteBalanceMode GetWhiteBalanceMode() const = 0;
  virtual bool IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const = 0;
  virtual void SetWhiteBalanceMode(WhiteBalanceMode mode) = 0;

  virtual VideoStabilizationMode GetVideoStabilizationMode() const = 0;
  virtual bool IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const = 0;
  virtual void SetVideoStabilizationMode(VideoStabilizationMode mode) = 0;

  // Frames per second; SetFrameRate takes the supported rate nearest to the one asked for.
  virtual int FrameRate() const = 0;
  virtual int DefaultFrameRate() const = 0;
  // Ascending, at least one.
  virtual std::vector<int> SupportedFrameRates() const = 0;
  virtual void SetFrameRate(int framesPerSecond) = 0;

  virtual bool HasTorch() const = 0;
  // 0 is off, 1 the brightest; ignored without a torch.
  virtual float TorchLevel() const = 0;
  virtual void SetTorchLevel(float level) = 0;

  virtual bool HasFlash() const = 0;
  virtual FlashMode GetFlashMode() const = 0;
  virtual void SetFlashMode(FlashMode mode) = 0;
};

}  // namespace Platform
