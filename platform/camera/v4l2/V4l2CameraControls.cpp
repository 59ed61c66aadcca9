/*
 * Turns the app's camera modes and values into writes to V4L2 controls, and the values those
 * controls hold back into modes, seconds and ISO. Probe fills the controls once, Attach replays
 * them to a device, and Sample refreshes exposure while it runs automatically. Setters go through
 * Write, which passes on the current device, or null while detached. Every public method takes the
 * mutex and the private helpers expect it held; since it is not recursive, a public method must
 * not call another one.
 */
#include "platform/camera/v4l2/V4l2CameraControls.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// Rounds halves away from zero (2.5 gives 3) and limits the result, so that the narrowing cast
// cannot overflow.
std::int32_t Round(double value) {
  return static_cast<std::int32_t>(std::clamp(std::llround(value), -2147483647LL, 2147483647LL));
}

// The control's position in its range: 30 in 10 to 50 gives 0.5. A range with a single value
// counts as full, so a torch with one brightness reports 1 and not 0.
float Fraction(const V4l2Control& control) {
  const float span = static_cast<float>(control.Info().maximum - control.Info().minimum);
  return span > 0 ? static_cast<float>(control.Value() - control.Info().minimum) / span : 1.0f;
}

}  // namespace

// Only ties each member to its control id; what a device offers is learned in Probe.
V4l2CameraControls::V4l2CameraControls()
    : exposureAuto_(V4L2_CID_EXPOSURE_AUTO),
      exposureAbsolute_(V4L2_CID_EXPOSURE_ABSOLUTE),
      isoSensitivity_(V4L2_CID_ISO_SENSITIVITY),
      isoSensitivityAuto_(V4L2_CID_ISO_SENSITIVITY_AUTO),
      gain_(V4L2_CID_GAIN),
      autoGain_(V4L2_CID_AUTOGAIN),
      exposureBias_(V4L2_CID_AUTO_EXPOSURE_BIAS),
      brightness_(V4L2_CID_BRIGHTNESS),
      autoWhiteBalance_(V4L2_CID_AUTO_WHITE_BALANCE),
      whiteBalanceTemperature_(V4L2_CID_WHITE_BALANCE_TEMPERATURE),
      focusAuto_(V4L2_CID_FOCUS_AUTO),
      focusAbsolute_(V4L2_CID_FOCUS_ABSOLUTE),
      stabilization_(V4L2_CID_IMAGE_STABILIZATION),
      ledMode_(V4L2_CID_FLASH_LED_MODE),
      torchIntensity_(V4L2_CID_FLASH_TORCH_INTENSITY),
      strobe_(V4L2_CID_FLASH_STROBE),
      strobeStop_(V4L2_CID_FLASH_STROBE_STOP) {}

void V4l2CameraControls::Probe(V4l2Device& device) {
  std::lock_guard lock(mutex_);
  // A later probe would replace the held settings with those of a device that was just plugged in
  // again, before Attach could restore them.
  if (probed_) return;
  // A new control member must be added to this list too, or it is never probed.
  for (V4l2Control* c :
       {&exposureAuto_, &exposureAbsolute_, &isoSensitivity_, &isoSensitivityAuto_, &gain_, &autoGain_,
        &exposureBias_, &brightness_, &autoWhiteBalance_, &whiteBalanceTemperature_, &focusAuto_,
        &focusAbsolute_, &stabilization_, &ledMode_, &torchIntensity_, &strobe_, &strobeStop_}) {
    c->Probe(device);
  }
  probed_ = true;
}

bool V4l2CameraControls::Probed() const {
  std::lock_guard lock(mutex_);
  return probed_;
}

void V4l2CameraControls::Attach(V4l2Device& device) {
  std::lock_guard lock(mutex_);
  // Set before Restore, whose writes go to device_.
  device_ = &device;
  Restore();
}

// Every use of the device happens under the mutex, so once this returns no method here touches it
// and the caller may close it.
void V4l2CameraControls::Detach() {
  std::lock_guard lock(mutex_);
  device_ = nullptr;
}

void V4l2CameraControls::Sample() {
  std::lock_guard lock(mutex_);
  // In Locked and Manual the held values are the ones to keep, so they are not replaced by
  // readings. A device without the exposure mode control counts as Continuous and is sampled.
  if (!device_ || ExposureModeLocked() != ExposureMode::Continuous) return;
  if (exposureAbsolute_.Present()) exposureAbsolute_.Read(*device_);
  if (V4l2Control* sensitivity = SensitivityControl()) sensitivity->Read(*device_);
}

// The single path for writes. The result is the control's own, and the callers here ignore it: the
// getters show what was kept.
int V4l2CameraControls::Write(V4l2Control& control, std::int32_t value) {
  return control.Write(device_, value);
}

// Dependency order: each automatic control before the manual values it governs, and those only
// while it is off.
void V4l2CameraControls::Restore() {
  if (exposureAuto_.Writable()) Write(exposureAuto_, exposureAuto_.Value());
  // Worked out after the write above, so it follows the mode the device has actually taken.
  const bool manualExposure = ExposureModeLocked() != ExposureMode::Continuous;
  if (autoGain_.Writable()) Write(autoGain_, autoGain_.Value());
  if (isoSensitivityAuto_.Writable()) Write(isoSensitivityAuto_, isoSensitivityAuto_.Value());
  if (manualExposure && exposureAbsolute_.Writable()) Write(exposureAbsolute_, exposureAbsolute_.Value());
  if (V4l2Control* sensitivity = SensitivityControl();
      manualExposure && sensitivity && sensitivity->Writable()) {
    Write(*sensitivity, sensitivity->Value());
  }
  // Brightness is replayed only where it stands in for the bias, the same choice as in
  // SetExposureBias.
  if (exposureBias_.Writable()) {
    Write(exposureBias_, exposureBias_.Value());
  } else if (brightness_.Writable()) {
    Write(brightness_, brightness_.Value());
  }
  if (autoWhiteBalance_.Writable()) Write(autoWhiteBalance_, autoWhiteBalance_.Value());
  // The temperature is left alone while automatic balance governs it; focus below follows the same
  // rule.
  if (autoWhiteBalance_.Value() == 0 && whiteBalanceTemperature_.Writable()) {
    Write(whiteBalanceTemperature_, whiteBalanceTemperature_.Value());
  }
  if (focusAuto_.Writable()) Write(focusAuto_, focusAuto_.Value());
  if (focusAuto_.Value() == 0 && focusAbsolute_.Writable()) Write(focusAbsolute_, focusAbsolute_.Value());
  if (stabilization_.Writable()) Write(stabilization_, stabilization_.Value());
  // Intensity goes before the mode, as in SetTorchLevel. The strobe is not replayed, so attaching
  // a device does not fire the flash.
  if (ledMode_.Writable()) {
    if (torchIntensity_.Writable()) Write(torchIntensity_, torchIntensity_.Value());
    Write(ledMode_, ledMode_.Value());
  }
}

// --- Exposure ---

std::int32_t V4l2CameraControls::AutomaticExposureItem() const {
  // Webcams offer aperture priority as their automatic mode (they have no iris to steer).
  if (exposureAuto_.HasMenuItem(V4L2_EXPOSURE_APERTURE_PRIORITY)) return V4L2_EXPOSURE_APERTURE_PRIORITY;
  if (exposureAuto_.HasMenuItem(V4L2_EXPOSURE_AUTO)) return V4L2_EXPOSURE_AUTO;
  // Neither automatic item exists. V4L2_EXPOSURE_AUTO is itself 0, so callers must test for a
  // negative value and not for zero.
  return -1;
}

// A real ISO control wins over plain gain when a device has both; null when it has neither.
// Reading, writing and restoring all choose through here, so they agree on the control.
V4l2Control* V4l2CameraControls::SensitivityControl() {
  if (isoSensitivity_.Present()) return &isoSensitivity_;
  if (gain_.Present()) return &gain_;
  return nullptr;
}

const V4l2Control* V4l2CameraControls::SensitivityControl() const {
  // The cast only reuses the choice above; the result is const again for the caller.
  return const_cast<V4l2CameraControls*>(this)->SensitivityControl();
}

// Converts a raw control value to ISO. An ISO control gives its own number; gain is spread evenly
// over the scale, so raw 50 in a gain range of 0 to 100 is 100 + 0.5 * 1500 = 850.
float V4l2CameraControls::IsoOf(std::int32_t raw) const {
  if (isoSensitivity_.Present()) return static_cast<float>(isoSensitivity_.NumberOf(raw));
  if (!gain_.Present()) return kGainIsoMinimum;
  const float span = static_cast<float>(gain_.LargestNumber() - gain_.SmallestNumber());
  const float fraction = span > 0 ? static_cast<float>(raw - gain_.SmallestNumber()) / span : 0.0f;
  return kGainIsoMinimum + fraction * (kGainIsoMaximum - kGainIsoMinimum);
}

// The inverse of IsoOf: with a gain range of 0 to 100, ISO 850 gives the fraction 0.5 and raw 50.
// An ISO beyond the scale, such as 3200, ends at the largest gain.
std::int32_t V4l2CameraControls::RawIso(float iso) const {
  if (isoSensitivity_.Present()) return isoSensitivity_.NearestTo(std::llround(iso));
  if (!gain_.Present()) return 0;
  const double fraction = (iso - kGainIsoMinimum) / (kGainIsoMaximum - kGainIsoMinimum);
  const double span = static_cast<double>(gain_.LargestNumber() - gain_.SmallestNumber());
  return gain_.NearestTo(gain_.SmallestNumber() + std::llround(std::clamp(fraction, 0.0, 1.0) * span));
}

// "Locked" in the name means that the mutex is held, not the exposure mode. Any driver mode other
// than manual, aperture priority included, reads as Continuous, and so does a missing control.
ExposureMode V4l2CameraControls::ExposureModeLocked() const {
  if (!exposureAuto_.Present() || exposureAuto_.Value() != V4L2_EXPOSURE_MANUAL)
    return ExposureMode::Continuous;
  return exposureLocked_ ? ExposureMode::Locked : ExposureMode::Manual;
}

ExposureMode V4l2CameraControls::GetExposureMode() const {
  std::lock_guard lock(mutex_);
  return ExposureModeLocked();
}

bool V4l2CameraControls::ExposureModeSupportedLocked(ExposureMode mode) const {
  // Without the control the device exposes as it does, and only that mode can be asked for.
  if (!exposureAuto_.Writable()) return mode == ExposureModeLocked();
  switch (mode) {
    case ExposureMode::Continuous:
      return AutomaticExposureItem() >= 0;
    case ExposureMode::Locked:
      // Locked needs only the manual item, since it keeps what is already set; Manual must also be
      // able to set an exposure time.
      return exposureAuto_.HasMenuItem(V4L2_EXPOSURE_MANUAL);
    case ExposureMode::Manual:
      return exposureAuto_.HasMenuItem(V4L2_EXPOSURE_MANUAL) && exposureAbsolute_.Writable();
  }
  return false;
}

bool V4l2CameraControls::IsExposureModeSupported(ExposureMode mode) const {
  std::lock_guard lock(mutex_);
  return ExposureModeSupportedLocked(mode);
}

// Gain and ISO have separate automatic switches and a device may have either. They must be off
// before a manual sensitivity is written, or the device could go on steering it.
void V4l2CameraControls::SwitchSensitivityAutomatic(bool automatic) {
  if (autoGain_.Writable()) Write(autoGain_, automatic ? 1 : 0);
  if (isoSensitivityAuto_.Writable()) {
    Write(isoSensitivityAuto_, automatic ? V4L2_ISO_SENSITIVITY_AUTO : V4L2_ISO_SENSITIVITY_MANUAL);
  }
}

// Writes whichever of the two can be written. Call it only once the exposure mode and the
// sensitivity switches are manual.
void V4l2CameraControls::WriteManualExposure(std::int32_t exposure, std::int32_t sensitivity) {
  if (exposureAbsolute_.Writable()) Write(exposureAbsolute_, exposure);
  if (V4l2Control* s = SensitivityControl(); s && s->Writable()) Write(*s, sensitivity);
}

void V4l2CameraControls::SetExposureMode(ExposureMode mode) {
  std::lock_guard lock(mutex_);
  // The second test is not redundant: without a writable control the current mode counts as
  // supported, yet there is nothing to write.
  if (!ExposureModeSupportedLocked(mode) || !exposureAuto_.Writable()) return;
  const V4l2Control* sensitivity = SensitivityControl();
  if (mode == ExposureMode::Continuous) {
    exposureLocked_ = false;
    // Cannot be -1 here, because Continuous is supported only when an automatic item exists.
    Write(exposureAuto_, AutomaticExposureItem());
    SwitchSensitivityAutomatic(true);
    return;
  }
  if (mode == ExposureMode::Locked && device_) {
    // Hold what automatic exposure has reached, read just before it stops.
    if (exposureAbsolute_.Present()) exposureAbsolute_.Read(*device_);
    if (V4l2Control* s = SensitivityControl()) s->Read(*device_);
  }
  // Copied before the switches below are written, so the values to hold are fixed first. For
  // Manual nothing is read from the device; these are the last known values.
  const std::int32_t heldExposure = exposureAbsolute_.Value();
  const std::int32_t heldSensitivity = sensitivity ? sensitivity->Value() : 0;
  exposureLocked_ = mode == ExposureMode::Locked;
  Write(exposureAuto_, V4L2_EXPOSURE_MANUAL);
  SwitchSensitivityAutomatic(false);
  if (mode == ExposureMode::Locked) {
    WriteManualExposure(heldExposure, heldSensitivity);
  } else {
    // Each value falls back to the held one until SetExposureDurationAndIso has stored a wish.
    WriteManualExposure(manualExposure_.value_or(heldExposure), manualSensitivity_.value_or(heldSensitivity));
  }
}

// A menu item of 500 reads as 0.5. With brightness the result is the distance from the default in
// the control's own units, so 140 with a default of 128 gives 12.
float V4l2CameraControls::ExposureBias() const {
  std::lock_guard lock(mutex_);
  if (exposureBias_.Present()) {
    const auto number = static_cast<float>(exposureBias_.NumberOf(exposureBias_.Value()));
    // An integer menu lists the bias in thousandths of a stop, as V4L2 defines it.
    return exposureBias_.Info().type == V4l2ControlType::IntegerMenu ? number / 1000.0f : number;
  }
  if (brightness_.Present()) return static_cast<float>(brightness_.Value() - brightness_.Info().defaultValue);
  return 0.0f;
}

ValueRange V4l2CameraControls::ExposureBiasRange() const {
  std::lock_guard lock(mutex_);
  if (exposureBias_.Present()) {
    // The same scale as in ExposureBias, so the range and the value can be compared: items from
    // -2000 to 2000 give -2 to 2.
    const float scale = exposureBias_.Info().type == V4l2ControlType::IntegerMenu ? 1000.0f : 1.0f;
    return {static_cast<float>(exposureBias_.SmallestNumber()) / scale,
            static_cast<float>(exposureBias_.LargestNumber()) / scale};
  }
  // Brightness stands in for a bias around its default.
  if (brightness_.Present()) {
    const auto base = static_cast<float>(brightness_.Info().defaultValue);
    // Brightness from 0 to 255 with a default of 128 becomes -128 to 127.
    return {static_cast<float>(brightness_.SmallestNumber()) - base,
            static_cast<float>(brightness_.LargestNumber()) - base};
  }
  return {};
}

void V4l2CameraControls::SetExposureBias(float bias) {
  std::lock_guard lock(mutex_);
  if (exposureBias_.Writable()) {
    const bool thousandths = exposureBias_.Info().type == V4l2ControlType::IntegerMenu;
    // On an integer menu 0.5 becomes 500 and then the nearest item; on a plain integer control the
    // bias itself is rounded to a whole number.
    const std::int32_t raw = exposureBias_.NearestTo(std::llround(thousandths ? bias * 1000.0 : bias));
    // Compared after the conversion, so a bias that lands on the step already held causes no
    // device traffic.
    if (raw != exposureBias_.Value()) Write(exposureBias_, raw);
  } else if (brightness_.Writable()) {
    const std::int32_t raw = brightness_.Clamp(Round(bias + brightness_.Info().defaultValue));
    if (raw != brightness_.Value()) Write(brightness_, raw);
  }
}

std::optional<float> V4l2CameraControls::ExposureDuration() const {
  std::lock_guard lock(mutex_);
  if (!exposureAbsolute_.Present()) return std::nullopt;
  // A control value of 333 is 0.0333 s.
  return static_cast<float>(exposureAbsolute_.Value()) * kExposureUnitSeconds;
}

ValueRange V4l2CameraControls::ExposureDurationRange() const {
  std::lock_guard lock(mutex_);
  if (!exposureAbsolute_.Present()) return {};
  return {static_cast<float>(exposureAbsolute_.SmallestNumber()) * kExposureUnitSeconds,
          static_cast<float>(exposureAbsolute_.LargestNumber()) * kExposureUnitSeconds};
}

float V4l2CameraControls::Iso() const {
  std::lock_guard lock(mutex_);
  const V4l2Control* sensitivity = SensitivityControl();
  // With no sensitivity control the 0 is never interpreted: IsoOf returns the base of the scale,
  // 100.
  return IsoOf(sensitivity ? sensitivity->Value() : 0);
}

ValueRange V4l2CameraControls::IsoRange() const {
  std::lock_guard lock(mutex_);
  if (isoSensitivity_.Present()) {
    return {static_cast<float>(isoSensitivity_.SmallestNumber()),
            static_cast<float>(isoSensitivity_.LargestNumber())};
  }
  // A gain with only one value is treated like no gain, which matches IsoOf: its span is 0, so it
  // reports 100.
  if (gain_.Present() && gain_.LargestNumber() > gain_.SmallestNumber())
    return {kGainIsoMinimum, kGainIsoMaximum};
  // A sensor without gain works at its base sensitivity only.
  return {kGainIsoMinimum, kGainIsoMinimum};
}

void V4l2CameraControls::SetExposureDurationAndIso(float durationSeconds, float iso) {
  std::lock_guard lock(mutex_);
  // 0.01 s becomes 100 units, then is fitted to the control. Without the control 0 is stored, and
  // WriteManualExposure skips it.
  const std::int32_t exposure = exposureAbsolute_.Present()
                                    ? exposureAbsolute_.Clamp(Round(durationSeconds / kExposureUnitSeconds))
                                    : 0;
  const std::int32_t sensitivity = RawIso(iso);
  // The app repeats its manual values every frame; only a change goes to the device.
  const bool changed = manualExposure_ != exposure || manualSensitivity_ != sensitivity;
  // Stored in every mode, so that SetExposureMode can apply the values when Manual is chosen
  // later. Before the first call the optionals are empty and differ from any number, so that call
  // always counts as a change.
  manualExposure_ = exposure;
  manualSensitivity_ = sensitivity;
  if (changed && ExposureModeLocked() == ExposureMode::Manual) WriteManualExposure(exposure, sensitivity);
}

// --- White balance, focus, stabilisation ---

WhiteBalanceMode V4l2CameraControls::GetWhiteBalanceMode() const {
  std::lock_guard lock(mutex_);
  // A device without the control reads as Continuous, the one mode it then supports.
  return autoWhiteBalance_.Present() && autoWhiteBalance_.Value() == 0 ? WhiteBalanceMode::Locked
                                                                       : WhiteBalanceMode::Continuous;
}

bool V4l2CameraControls::IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
  std::lock_guard lock(mutex_);
  // Locked needs only the switch: a device whose temperature cannot be written can still stop its
  // automatic balance.
  return autoWhiteBalance_.Writable() || mode == WhiteBalanceMode::Continuous;
}

void V4l2CameraControls::SetWhiteBalanceMode(WhiteBalanceMode mode) {
  std::lock_guard lock(mutex_);
  if (!autoWhiteBalance_.Writable()) return;
  const std::int32_t wanted = mode == WhiteBalanceMode::Continuous ? 1 : 0;
  // Also keeps a repeated Locked from reading the temperature again and moving the held value.
  if (autoWhiteBalance_.Value() == wanted) return;
  if (mode == WhiteBalanceMode::Continuous || !whiteBalanceTemperature_.Writable()) {
    Write(autoWhiteBalance_, wanted);
    return;
  }
  // Holding means keeping the temperature automatic balance has reached, not the last manual one.
  if (device_) whiteBalanceTemperature_.Read(*device_);
  // Copied while automatic balance is still on. The write back must follow the switch, because the
  // temperature is a manual value only once automatic balance is off.
  const std::int32_t reached = whiteBalanceTemperature_.Value();
  Write(autoWhiteBalance_, 0);
  Write(whiteBalanceTemperature_, reached);
}

FocusMode V4l2CameraControls::GetFocusMode() const {
  std::lock_guard lock(mutex_);
  return focusAuto_.Present() && focusAuto_.Value() == 0 ? FocusMode::Locked : FocusMode::Continuous;
}

bool V4l2CameraControls::IsFocusModeSupported(FocusMode mode) const {
  std::lock_guard lock(mutex_);
  return focusAuto_.Writable() || mode == FocusMode::Continuous;
}

void V4l2CameraControls::SetFocusMode(FocusMode mode) {
  std::lock_guard lock(mutex_);
  if (!focusAuto_.Writable()) return;
  const std::int32_t wanted = mode == FocusMode::Continuous ? 1 : 0;
  // As with white balance, asking for Locked again leaves the held focus position as it is.
  if (focusAuto_.Value() == wanted) return;
  if (mode == FocusMode::Continuous || !focusAbsolute_.Writable()) {
    Write(focusAuto_, wanted);
    return;
  }
  // Takes over the position autofocus has reached, then switches autofocus off, then writes that
  // position; the manual value must come last.
  if (device_) focusAbsolute_.Read(*device_);
  const std::int32_t reached = focusAbsolute_.Value();
  Write(focusAuto_, 0);
  Write(focusAbsolute_, reached);
}

VideoStabilizationMode V4l2CameraControls::GetVideoStabilizationMode() const {
  std::lock_guard lock(mutex_);
  // Any value other than 0 counts as Standard.
  return stabilization_.Present() && stabilization_.Value() != 0 ? VideoStabilizationMode::Standard
                                                                 : VideoStabilizationMode::Off;
}

bool V4l2CameraControls::IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const {
  std::lock_guard lock(mutex_);
  return stabilization_.Writable() || mode == VideoStabilizationMode::Off;
}

void V4l2CameraControls::SetVideoStabilizationMode(VideoStabilizationMode mode) {
  std::lock_guard lock(mutex_);
  // Every mode except Standard switches stabilisation off.
  const std::int32_t wanted = mode == VideoStabilizationMode::Standard ? 1 : 0;
  if (stabilization_.Writable() && stabilization_.Value() != wanted) Write(stabilization_, wanted);
}

// --- Torch and flash ---

bool V4l2CameraControls::HasTorch() const {
  std::lock_guard lock(mutex_);
  return ledMode_.Writable() && ledMode_.HasMenuItem(V4L2_FLASH_LED_MODE_TORCH);
}

float V4l2CameraControls::TorchLevel() const {
  std::lock_guard lock(mutex_);
  // The intensity control can hold a value while the light is off, so the mode decides first.
  if (!ledMode_.Present() || ledMode_.Value() != V4L2_FLASH_LED_MODE_TORCH) return 0.0f;
  return torchIntensity_.Present() ? Fraction(torchIntensity_) : 1.0f;
}

void V4l2CameraControls::SetTorchLevel(float level) {
  std::lock_guard lock(mutex_);
  if (!ledMode_.Writable() || !ledMode_.HasMenuItem(V4L2_FLASH_LED_MODE_TORCH)) return;
  level = std::clamp(level, 0.0f, 1.0f);
  if (level <= 0.0f) {
    // Only a lit torch is switched off; an LED in flash mode stays as it is.
    if (ledMode_.Value() == V4L2_FLASH_LED_MODE_TORCH) Write(ledMode_, V4L2_FLASH_LED_MODE_NONE);
    return;
  }
  // The brightness first, so the light does not come on at an old level.
  if (torchIntensity_.Writable()) {
    const auto& info = torchIntensity_.Info();
    // Level 0.5 over 1 to 255 gives 1 + 127 = 128. A very small level above 0 rounds to the
    // minimum and still lights the torch.
    Write(torchIntensity_, Round(info.minimum + static_cast<double>(level) * (info.maximum - info.minimum)));
  }
  if (ledMode_.Value() != V4L2_FLASH_LED_MODE_TORCH) Write(ledMode_, V4L2_FLASH_LED_MODE_TORCH);
}

bool V4l2CameraControls::HasFlash() const {
  std::lock_guard lock(mutex_);
  return ledMode_.Writable() && ledMode_.HasMenuItem(V4L2_FLASH_LED_MODE_FLASH);
}

FlashMode V4l2CameraControls::GetFlashMode() const {
  std::lock_guard lock(mutex_);
  // Torch and flash are modes of the same LED control, so turning one on ends the other.
  return ledMode_.Present() && ledMode_.Value() == V4L2_FLASH_LED_MODE_FLASH ? FlashMode::On : FlashMode::Off;
}

void V4l2CameraControls::SetFlashMode(FlashMode mode) {
  std::lock_guard lock(mutex_);
  if (!ledMode_.Writable() || !ledMode_.HasMenuItem(V4L2_FLASH_LED_MODE_FLASH)) return;
  if (mode == FlashMode::On) {
    // The mode is written only when it differs, but the strobe below runs on each call, so setting
    // On again fires again.
    if (ledMode_.Value() != V4L2_FLASH_LED_MODE_FLASH) Write(ledMode_, V4L2_FLASH_LED_MODE_FLASH);
    // A flash lights only when strobed.
    if (strobe_.Writable()) Write(strobe_, 1);
    return;
  }
  // Off must not end a torch that is using the same LED.
  if (ledMode_.Value() != V4L2_FLASH_LED_MODE_FLASH) return;
  // The strobe is stopped while the LED is still in flash mode, before that mode is left.
  if (strobeStop_.Writable()) Write(strobeStop_, 1);
  Write(ledMode_, V4L2_FLASH_LED_MODE_NONE);
}

}  // namespace Platform
