#pragma once

#include "engine/core/Component.h"
#include "engine/core/DeviceOrientation.h"
#include "engine/core/Event.h"

namespace Common::Scripts::UI {

// The app uses the engine's orientation values as they are: the same seven values, in the same order,
// indexing every per-orientation table.
using DeviceOrientation = Engine::DeviceOrientation;

// The scene's one source of the device orientation. It follows the engine's input reading, keeps the
// last upright or landscape reading when the device lies flat or the reading is unknown, and announces
// each accepted change (and, on its first frame, the starting value). Main thread only.
class DeviceOrientationManager : public Engine::Component {
 public:
  // Raised with the new orientation; starts with one do-nothing subscriber.
  Engine::Event<DeviceOrientation> OnDeviceOrientationChange{[](DeviceOrientation) {}};

  // The last accepted orientation: Portrait until a usable reading arrives, never Unknown, FaceUp or
  // FaceDown.
  DeviceOrientation CurrentDeviceOrientation() const { return _currentDeviceOrientation; }

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  DeviceOrientation _currentDeviceOrientation = DeviceOrientation::Portrait;
};

}  // namespace Common::Scripts::UI
