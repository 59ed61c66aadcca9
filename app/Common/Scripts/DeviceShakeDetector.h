#pragma once

#include <cstdint>

#include "app/Common/Scripts/Framework/FloatSDInterpolator.h"
#include "engine/core/Component.h"
#include "engine/core/Mathf.h"
#include "engine/core/Vector3.h"

namespace Vantori::Common {

// Notices when the phone has been moved since a chosen moment, so that a take filmed against a stored
// picture of the empty scene can be refused once that picture no longer matches. Every frame in which
// the smoothed accelerometer magnitude jumps, or (with the gyroscope) the attitude strays from where it
// was when tracking started, is counted; the first second after a start is ignored, so the tap that
// starts tracking does not count. Main thread only; all times are unscaled.
class DeviceShakeDetector : public Engine::Component {
 public:
  // True once a frame with movement was counted since the last StartTrackingDeviceShakes.
  bool HasDeviceShaken() const { return _deviceFixedStateIndex - _previousDeviceFixedStateIndex > 0; }
  // From now on the phone counts as still; the attitude now is the one it must keep.
  void StartTrackingDeviceShakes();

  // Thousandths of the smoothed acceleration magnitude's change from one frame to the next; set in
  // the scene, tuned at run time from the debug menu.
  float ShakeDetectionTriggerThreshold() const { return _shakeDetectionTriggerThreshold; }
  void SetShakeDetectionTriggerThreshold(float threshold) { _shakeDetectionTriggerThreshold = threshold; }
  // Degrees the attitude may stray from where tracking started; set in the scene.
  float ShakeDetectionGyroThreshold() const { return _shakeDetectionGyroThreshold; }
  void SetShakeDetectionGyroThreshold(float degrees) { _shakeDetectionGyroThreshold = degrees; }
  // Set in the scene; read on the first frame, which switches the device's gyroscope on or off.
  bool EnableGyroscope() const { return _enableGyroscope; }
  void SetEnableGyroscope(bool enable) { _enableGyroscope = enable; }

  // Frames in which movement was seen since the app started; for diagnostics.
  std::int32_t DeviceFixedStateIndex() const { return _deviceFixedStateIndex; }

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  static Engine::Vector3 CurrentGyroRotation();

  float _shakeDetectionTriggerThreshold = 2.0f;
  bool _enableGyroscope = false;
  float _shakeDetectionGyroThreshold = 15.0f;
  Framework::FloatSDInterpolator _accelelerationIntrerpolator{0.5f, Engine::Mathf::Infinity, true};
  std::int32_t _deviceFixedStateIndex = 0;
  std::int32_t _previousDeviceFixedStateIndex = 0;
  float _previousAcceleration = 0.0f;
  float _trackingStartTime = 0.0f;
  Engine::Vector3 _initialGyroRotation;
};

}  // namespace Vantori::Common
