#pragma once

#include <array>
#include <cstdint>

namespace Platform {

// Everything one exposure of the synthetic scene depends on besides the scene itself. A plain value.
struct SyntheticShot {
  std::int64_t frameIndex = 0;  // seeds the sensor noise
  double sceneSeconds = 0.0;    // where the person is
  // Scene radiance to sensor value; proportional to exposure duration × ISO.
  float exposureGain = 1.0f;
  float exposureDuration = 0.01f;  // seconds, as reported with the frame
  float iso = 100.0f;              // the noise grows with it
  std::array<float, 3> whiteBalance{1.0f, 1.0f, 1.0f};
  // The room's light: level and tint (1, 1, 1 is neutral) of the window light, and the torch (0 to 1).
  float roomLight = 1.0f;
  std::array<float, 3> roomTint{1.0f, 1.0f, 1.0f};
  float torch = 0.0f;
  bool mirrored = false;  // the front camera shows the room mirrored
  // The room as this shot sees it with nobody in it (nor their shadow): what a perfect effect would
  // show where the person or the cloth is.
  bool roomOnly = false;
};

// What an exposure measured, for automatic exposure and white balance: the mean scene radiance per
// channel, before gain and white balance.
struct SyntheticMeter {
  std::array<double, 3> mean{0.0, 0.0, 0.0};
};

}  // namespace Platform
