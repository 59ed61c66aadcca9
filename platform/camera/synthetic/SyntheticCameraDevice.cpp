/*
 * Keeps the settings of one simulated camera and steers its automatic exposure and white balance.
 * For each frame the producer takes Shot, renders with it and hands the measured means to Meter,
 * which adjusts the gains for the next Shot. Exposure is handled as one gain, the product of
 * sensitivity, duration and ISO: GainLocked computes it and SplitExposure divides it up again.
 * Neither of the two locks, so outside the constructor their caller must hold the mutex that
 * guards the changing settings.
 */
#include "platform/camera/synthetic/SyntheticCameraDevice.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// Automatic exposure aims the picture's mean linear value at mid grey; each bias step is a quarter
// stop. Both automatic controls close this share of the remaining distance per frame (in stops), so
// they settle within about a dozen frames without overshooting.
constexpr float kMidGrey = 0.18f;
constexpr float kBiasStepsPerStop = 4.0f;
// After n frames 0.65^n of the distance remains, so about 0.6 percent after 12.
constexpr float kSettleRate = 0.35f;
// Where automatic exposure starts: about what a lit room needs.
constexpr float kInitialGain = 0.36f;
// Rec. 709 weights for linear red, green and blue; they add up to 1.
constexpr std::array<double, 3> kLuminance{0.2126, 0.7152, 0.0722};

// The list is never empty, which the constructor and SetFrameRate rely on when they take front().
// Rates {60, 0, 30} with framesPerSecond 24 give {24, 30, 60}.
std::vector<int> FrameRatesOf(const SyntheticCameraOptions& options) {
  std::vector<int> rates;
  for (int rate : options.frameRates) {
    if (rate > 0) rates.push_back(rate);
  }
  if (options.framesPerSecond > 0) rates.push_back(options.framesPerSecond);
  if (rates.empty()) rates.push_back(30);
  std::sort(rates.begin(), rates.end());
  rates.erase(std::unique(rates.begin(), rates.end()), rates.end());
  return rates;
}

// std::clamp is undefined when the upper bound lies below the lower, so a reversed range collapses
// to its minimum.
float Clamp(float value, ValueRange range) {
  return std::clamp(value, range.min, std::max(range.min, range.max));
}

}  // namespace

SyntheticCameraDevice::SyntheticCameraDevice(std::string name, CameraFacing facing,
                                             const SyntheticCameraOptions& options)
    : name_(std::move(name)),
      facing_(facing),
      options_(options),
      frameRates_(FrameRatesOf(options)),
      defaultFrameRate_(options.framesPerSecond > 0 ? options.framesPerSecond : frameRates_.front()),
      hasTorch_(facing == CameraFacing::World && options.torch),
      hasFlash_(facing == CameraFacing::World && options.flash),
      duration_(options.exposureDurationRange.min),
      iso_(options.isoRange.min),
      frameRate_(defaultFrameRate_) {
  if (!options.stabilization) stabilization_ = VideoStabilizationMode::Off;
  // Replaces the minimum duration and ISO set above; it reads frameRate_, which is initialised by
  // now.
  SplitExposure(kInitialGain);
}

FocusMode SyntheticCameraDevice::GetFocusMode() const {
  std::lock_guard lock(mutex_);
  return focus_;
}

bool SyntheticCameraDevice::IsFocusModeSupported(FocusMode) const {
  return true;
}

void SyntheticCameraDevice::SetFocusMode(FocusMode mode) {
  std::lock_guard lock(mutex_);
  focus_ = mode;
}

void SyntheticCameraDevice::SetFocusPoint(float x, float y) {
  std::lock_guard lock(mutex_);
  focusPoint_ = {std::clamp(x, 0.0f, 1.0f), std::clamp(y, 0.0f, 1.0f)};
}

std::array<float, 2> SyntheticCameraDevice::FocusPoint() const {
  std::lock_guard lock(mutex_);
  return focusPoint_;
}

ExposureMode SyntheticCameraDevice::GetExposureMode() const {
  std::lock_guard lock(mutex_);
  return exposure_;
}

bool SyntheticCameraDevice::IsExposureModeSupported(ExposureMode mode) const {
  return mode != ExposureMode::Manual || options_.manualExposure;
}

void SyntheticCameraDevice::SetExposureMode(ExposureMode mode) {
  if (!IsExposureModeSupported(mode)) return;
  std::lock_guard lock(mutex_);
  // Entering Manual restores the remembered manual values. If none were set, it adopts the current
  // exposure as the manual one, so the picture does not jump.
  if (mode == ExposureMode::Manual && exposure_ != ExposureMode::Manual) {
    if (manualDuration_ > 0.0f) {
      duration_ = manualDuration_;
      iso_ = manualIso_;
    } else {
      manualDuration_ = duration_;
      manualIso_ = iso_;
    }
  }
  exposure_ = mode;
}

float SyntheticCameraDevice::ExposureBias() const {
  std::lock_guard lock(mutex_);
  return bias_;
}

void SyntheticCameraDevice::SetExposureBias(float bias) {
  std::lock_guard lock(mutex_);
  bias_ = Clamp(bias, options_.exposureBiasRange);
}

float SyntheticCameraDevice::ExposureDuration() const {
  std::lock_guard lock(mutex_);
  return duration_;
}

float SyntheticCameraDevice::Iso() const {
  std::lock_guard lock(mutex_);
  return iso_;
}

void SyntheticCameraDevice::SetExposureDurationAndIso(float durationSeconds, float iso) {
  if (!options_.manualExposure) return;
  std::lock_guard lock(mutex_);
  // The values are kept in every mode, and SetExposureMode applies them once Manual is entered.
  manualDuration_ = Clamp(durationSeconds, options_.exposureDurationRange);
  manualIso_ = Clamp(iso, options_.isoRange);
  if (exposure_ == ExposureMode::Manual) {
    duration_ = manualDuration_;
    iso_ = manualIso_;
  }
}

WhiteBalanceMode SyntheticCameraDevice::GetWhiteBalanceMode() const {
  std::lock_guard lock(mutex_);
  return whiteBalance_;
}

bool SyntheticCameraDevice::IsWhiteBalanceModeSupported(WhiteBalanceMode mode) const {
  return mode == WhiteBalanceMode::Continuous || options_.lockableWhiteBalance;
}

void SyntheticCameraDevice::SetWhiteBalanceMode(WhiteBalanceMode mode) {
  if (!IsWhiteBalanceModeSupported(mode)) return;
  std::lock_guard lock(mutex_);
  whiteBalance_ = mode;
}

VideoStabilizationMode SyntheticCameraDevice::GetVideoStabilizationMode() const {
  std::lock_guard lock(mutex_);
  return stabilization_;
}

bool SyntheticCameraDevice::IsVideoStabilizationModeSupported(VideoStabilizationMode mode) const {
  return mode == VideoStabilizationMode::Off || options_.stabilization;
}

void SyntheticCameraDevice::SetVideoStabilizationMode(VideoStabilizationMode mode) {
  if (!IsVideoStabilizationModeSupported(mode)) return;
  std::lock_guard lock(mutex_);
  stabilization_ = mode;
}

int SyntheticCameraDevice::FrameRate() const {
  std::lock_guard lock(mutex_);
  return frameRate_;
}

void SyntheticCameraDevice::SetFrameRate(int framesPerSecond) {
  // The nearest supported rate; a tie goes to the higher one.
  int best = frameRates_.front();
  // The rates ascend, so <= lets the later, higher one win a tie: with {30, 60}, asking for 45
  // gives 60.
  for (int rate : frameRates_) {
    if (std::abs(rate - framesPerSecond) <= std::abs(best - framesPerSecond)) best = rate;
  }
  std::lock_guard lock(mutex_);
  frameRate_ = best;
}

float SyntheticCameraDevice::TorchLevel() const {
  std::lock_guard lock(mutex_);
  return torch_;
}

void SyntheticCameraDevice::SetTorchLevel(float level) {
  if (!hasTorch_) return;
  std::lock_guard lock(mutex_);
  torch_ = std::clamp(level, 0.0f, 1.0f);
}

FlashMode SyntheticCameraDevice::GetFlashMode() const {
  std::lock_guard lock(mutex_);
  return flash_;
}

void SyntheticCameraDevice::SetFlashMode(FlashMode mode) {
  if (!hasFlash_) return;
  std::lock_guard lock(mutex_);
  flash_ = mode;
}

SyntheticShot SyntheticCameraDevice::Shot() const {
  // One lock over the whole copy keeps gain, duration and ISO from the same moment.
  std::lock_guard lock(mutex_);
  SyntheticShot shot;
  shot.exposureGain = GainLocked();
  shot.exposureDuration = duration_;
  shot.iso = iso_;
  shot.whiteBalance = whiteBalanceGains_;
  shot.torch = torch_;
  shot.mirrored = facing_ == CameraFacing::User;
  return shot;
}

void SyntheticCameraDevice::Meter(const SyntheticMeter& meter) {
  std::lock_guard lock(mutex_);
  // A nearly black channel would make the ratios below divide by almost zero, so the gains then
  // stay as they are.
  if (whiteBalance_ == WhiteBalanceMode::Continuous &&
      std::all_of(meter.mean.begin(), meter.mean.end(), [](double m) { return m > 1e-9; })) {
    // Grey world: the average of the picture should come out neutral.
    for (std::size_t c = 0; c < 3; ++c) {
      // Green is the reference. Means of {0.2, 0.1, 0.05} want gains of {0.5, 1, 2}; a red gain of
      // 1 moves to about 0.78 in this frame.
      const float wanted = static_cast<float>(meter.mean[1] / meter.mean[c]);
      whiteBalanceGains_[c] *= std::pow(wanted / whiteBalanceGains_[c], kSettleRate);
    }
  }
  if (exposure_ != ExposureMode::Continuous) return;
  double luminance = 0.0;
  for (std::size_t c = 0; c < 3; ++c) luminance += kLuminance[c] * whiteBalanceGains_[c] * meter.mean[c];
  const float target = kMidGrey * std::exp2(bias_ / kBiasStepsPerStop);
  const float gain = GainLocked();
  // The means are taken as measured before the exposure gain, so target / luminance is the gain
  // itself: 0.18 / 0.5 = 0.36. A black picture offers no ratio; four stops more are asked for,
  // which raises the gain about 2.6 times per frame.
  const float wanted = luminance > 1e-9 ? static_cast<float>(target / luminance) : gain * 16.0f;
  SplitExposure(gain * std::pow(wanted / gain, kSettleRate));
}

// With a lowest ISO of 50, 30 fps and durations up to 1/30 s allowed, a gain of 0.36 is a product
// of 0.93, met by 0.0187 s at ISO 50. A gain of 3.6 would need 0.187 s, so the duration stops at
// 1/30 s and ISO rises to 280.
void SyntheticCameraDevice::SplitExposure(float gain) {
  // Like a phone: the lowest ISO as long as the duration fits in a frame, then more ISO.
  const ValueRange durations = options_.exposureDurationRange;
  const ValueRange isos = options_.isoRange;
  const float product = gain / kSensitivity;
  // Held inside the duration range, so it cannot fall below durations.min and the bounds of the
  // next clamp stay in order.
  const float longest = std::clamp(1.0f / static_cast<float>(frameRate_), durations.min, durations.max);
  duration_ = std::clamp(product / isos.min, durations.min, longest);
  iso_ = Clamp(product / duration_, isos);
}

}  // namespace Platform
