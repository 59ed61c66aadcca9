#include "app/Common/Scripts/Utils/FpsCounter.h"

#include <cmath>

namespace Common::Scripts::Utils {

FpsCounter::FpsCounter(float updateIntervalInSeconds, float smoothedFpsResponsiveness01)
    : _updateIntervalInSeconds(updateIntervalInSeconds),
      _smoothedFpsResponsiveness01(smoothedFpsResponsiveness01) {}

void FpsCounter::Update(float deltaTime) {
  _lastDeltaTime = deltaTime;
  ++_frameCount;
  ++_totalFrameCountSinceStart;
  // A frame that took no time has no rate: 1 / 0 would leave the smoothed rate infinite for good.
  if (!(deltaTime > 0.0f)) return;

  _timeAccumulatorInSeconds += deltaTime;
  _smoothedFps = _smoothedFpsResponsiveness01 * (1.0f / deltaTime) +
                 (1.0f - _smoothedFpsResponsiveness01) * _smoothedFps;
  if (_timeAccumulatorInSeconds >= _updateIntervalInSeconds) {
    _fps = static_cast<float>(_frameCount) / _timeAccumulatorInSeconds;
    _frameCount = 0;
    // The remainder carries into the next interval; without a positive interval every frame is one.
    _timeAccumulatorInSeconds = _updateIntervalInSeconds > 0.0f
                                    ? std::fmod(_timeAccumulatorInSeconds, _updateIntervalInSeconds)
                                    : 0.0f;
  }
}

}  // namespace Common::Scripts::Utils
