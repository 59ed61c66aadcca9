#pragma once

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"
#include "engine/core/Event.h"

namespace Common::Scripts::UI {

// Hands the orientation on to code: raises its event on enable, on each change and every frame, so
// subscribers always hold the current orientation. Main thread only.
class InvokeWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  // Starts with one do-nothing subscriber.
  Engine::Event<DeviceOrientation> OnDeviceOrientationChangeAction{[](DeviceOrientation) {}};

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;
};

}  // namespace Common::Scripts::UI
