#pragma once

#include <array>
#include <cstdint>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"
#include "engine/core/Vector3.h"

namespace Common::Scripts::UI {

// Mirrors its element by fixed per-orientation scales. Runs its frame step before components of the
// default order, so they see this frame's scale. Main thread only.
class ScaleWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  static constexpr int ExecutionOrder = -100;

  // The local scale last applied; written by the handler.
  Engine::Vector3 CurrentScaleEffect;

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

 private:
  // Indexed by orientation value; fixed, not scene settings.
  static constexpr std::array<std::int32_t, 7> _xScales{1, 1, -1, 1, 1, 1, 1};
  static constexpr std::array<std::int32_t, 7> _yScales{1, 1, -1, 1, -1, 1, 1};
};

}  // namespace Common::Scripts::UI
