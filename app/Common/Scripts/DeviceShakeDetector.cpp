/*
 * Counts movement frame by frame from the smoothed accelerometer magnitude and, if enabled, the
 * gyroscope attitude. OnFirstFrame prepares the filter and the sensor, OnUpdate raises a running
 * count, and StartTrackingDeviceShakes marks where in that count a new take begins.
 */
#include "app/Common/Scripts/DeviceShakeDetector.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

namespace Vantori::Common {

namespace {

// Movement in the tap that starts tracking, and the smoothing's tail of it, must not count.
constexpr float kIgnoredSecondsAfterStart = 1.0f;

}  // namespace

void DeviceShakeDetector::StartTrackingDeviceShakes() {
  _trackingStartTime = Engine::Time::UnscaledSinceStart();
  // Moves the mark up to the count instead of zeroing it, so the total for diagnostics survives.
  _previousDeviceFixedStateIndex = _deviceFixedStateIndex;
  if (_enableGyroscope) _initialGyroRotation = CurrentGyroRotation();
}

void DeviceShakeDetector::OnFirstFrame() {
  _accelelerationIntrerpolator.SetInstantValue(Engine::Input::Acceleration().Magnitude());
  Engine::Input::SetGyroEnabled(_enableGyroscope);
}

void DeviceShakeDetector::OnUpdate() {
  _accelelerationIntrerpolator.targetValue = Engine::Input::Acceleration().Magnitude();
  // Reading steps the filter, so it is read once per frame. With a threshold of 2, going from
  // 1.000 to 1.003 gives 3 and counts.
  const float smoothed = _accelelerationIntrerpolator.Value();
  const float change = std::abs(smoothed - _previousAcceleration) * 1000.0f;
  _previousAcceleration = smoothed;

  const bool pastIgnoredTime =
      Engine::Time::UnscaledSinceStart() - _trackingStartTime > kIgnoredSecondsAfterStart;
  if (change > _shakeDetectionTriggerThreshold && pastIgnoredTime) ++_deviceFixedStateIndex;

  if (_enableGyroscope && _trackingStartTime >= 0.0f) {
    const Engine::Vector3 rotation = CurrentGyroRotation();
    // DeltaAngle wraps: 350 against 10 degrees is a turn of 20, not 340.
    const Engine::Vector3 turn{Engine::Mathf::DeltaAngle(rotation.x, _initialGyroRotation.x),
                               Engine::Mathf::DeltaAngle(rotation.y, _initialGyroRotation.y),
                               Engine::Mathf::DeltaAngle(rotation.z, _initialGyroRotation.z)};
    if (turn.Magnitude() > _shakeDetectionGyroThreshold && pastIgnoredTime) ++_deviceFixedStateIndex;
  }
}

Engine::Vector3 DeviceShakeDetector::CurrentGyroRotation() {
  return Engine::Input::GyroAttitude().EulerAngles();
}

}  // namespace Vantori::Common
