#pragma once

#include <cstdint>

namespace Common::Scripts::Utils {

// Measures the frame rate from the frame durations it is fed: the rate over fixed intervals and an
// exponentially smoothed rate that weighs the newest frame by the responsiveness (0 to 1).
// A plain object for the main thread.
class FpsCounter {
 public:
  FpsCounter(float updateIntervalInSeconds, float smoothedFpsResponsiveness01);

  // Feeds one frame of deltaTime seconds.
  void Update(float deltaTime);

  // The rate of the last completed interval.
  float CurrentFps() const { return _fps; }
  float SmoothedFps() const { return _smoothedFps; }
  std::int32_t TotalFrameCountSinceStart() const { return _totalFrameCountSinceStart; }
  // False for a smoothed rate that is not a number.
  bool IsSmoothedFpsBelowThreshold(float minFpsThreshold) const { return _smoothedFps < minFpsThreshold; }

 private:
  std::int32_t _frameCount = 0;
  std::int32_t _totalFrameCountSinceStart = 0;
  float _timeAccumulatorInSeconds = 0.0f;
  float _fps = 0.0f;
  float _updateIntervalInSeconds;
  float _lastDeltaTime = 0.0f;
  float _smoothedFpsResponsiveness01;
  float _smoothedFps = 0.0f;
};

}  // namespace Common::Scripts::Utils
