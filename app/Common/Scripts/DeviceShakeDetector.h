#pragma once

#include "engine/core/Component.h"

namespace Vantori::Common {

// Notices when the phone has been moved since a chosen moment. Here: its acceleration trigger, which
// the effect's debug menu tunes.
class DeviceShakeDetector : public Engine::Component {
 public:
  // Thousandths of the smoothed acceleration magnitude's change from one frame to the next; set in
  // the scene.
  float ShakeDetectionTriggerThreshold() const { return _shakeDetectionTriggerThreshold; }
  void SetShakeDetectionTriggerThreshold(float threshold) { _shakeDetectionTriggerThreshold = threshold; }

 private:
  float _shakeDetectionTriggerThreshold = 2.0f;
};

}  // namespace Vantori::Common
