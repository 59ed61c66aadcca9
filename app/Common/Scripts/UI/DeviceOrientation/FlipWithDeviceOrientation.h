#pragma once

#include <array>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"
#include "engine/core/Vector3.h"

namespace Common::Scripts::UI {

// Mirrors its element per orientation by setting its local scale to ±1 on x and y. Main thread only.
class FlipWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  // The local scale last applied; written by the handler.
  Engine::Vector3 CurrentScaleEffect;

  // Scene settings, indexed by orientation value: mirror on that axis in that orientation.
  void SetFlipX(std::array<bool, 7> flipX) { _flipX = flipX; }
  void SetFlipY(std::array<bool, 7> flipY) { _flipY = flipY; }

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

 private:
  std::array<bool, 7> _flipX{};
  std::array<bool, 7> _flipY{};
};

}  // namespace Common::Scripts::UI
