#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera/CameraTypes.h"
#include "platform/camera/synthetic/SyntheticLook.h"

namespace Platform {

// How the synthetic camera looks and behaves. The text form sets the common fields:
// `synthetic[:WxH][,fps=N][,seed=N][,fail-start][,fail-after=SECONDS]`; tests set the rest directly
// to stand in for other phones. A plain value.
struct SyntheticCameraOptions {
  int width = 1280;
  int height = 720;
  int framesPerSecond = 30;
  std::uint64_t seed = 1;
  bool failStart = false;
  // Seconds of running after which the camera vanishes, as if unplugged; empty: never.
  std::optional<double> failAfterSeconds;
  // Seconds from a start (or camera switch) to the first frame.
  double startDelaySeconds = 0.25;

  // What each of the two cameras (back, then front) offers. The front camera has neither torch nor
  // flash, as on phones.
  ValueRange exposureDurationRange{1.0f / 8000.0f, 0.5f};
  ValueRange isoRange{50.0f, 3200.0f};
  ValueRange exposureBiasRange{-8.0f, 8.0f};
  std::vector<int> frameRates{15, 24, 30, 60};
  bool manualExposure = true;
  bool torch = true;
  bool flash = true;
  bool lockableWhiteBalance = true;
  bool stabilization = true;

  // What the room looks like beyond the plain scene (noise, flicker, shadow, ...).
  SyntheticLook look;

  // Nullopt for a text that is not of the form above; `error` then says why.
  static std::optional<SyntheticCameraOptions> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace Platform
