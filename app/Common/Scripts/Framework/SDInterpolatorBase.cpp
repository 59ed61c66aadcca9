/*
 * Holds the smoothing settings and picks the clock; unscaled time keeps a value moving while the
 * game's time is slowed or paused.
 */
#include "app/Common/Scripts/Framework/SDInterpolatorBase.h"

#include "engine/core/Time.h"

namespace Framework {

SDInterpolatorBase::SDInterpolatorBase(float smoothTime, float maxSpeed, bool unscaledTime)
    : smoothTime(smoothTime), maxSpeed(maxSpeed), unscaledTime(unscaledTime) {}

float SDInterpolatorBase::DeltaTime() const {
  return unscaledTime ? Engine::Time::UnscaledDeltaTime() : Engine::Time::DeltaTime();
}

}  // namespace Framework
