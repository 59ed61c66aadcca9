#pragma once

#include <array>
#include <cstdint>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"

namespace Common::Scripts::UI {

// Turns its element about the view axis per orientation, then mirrors it with a local scale of ±1
// on x and y. Main thread only.
class RotateWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  // Scene settings, indexed by orientation value: the angle in degrees, and whether to mirror.
  void SetRotations(std::array<std::int32_t, 7> rotations) { _rotations = rotations; }
  void SetFlipX(std::array<bool, 7> flipX) { _flipX = flipX; }
  void SetFlipY(std::array<bool, 7> flipY) { _flipY = flipY; }

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

 private:
  // Keeps the content upright for the viewer in each way of holding the device.
  std::array<std::int32_t, 7> _rotations{0, 0, 180, -90, 90, 0, 0};
  std::array<bool, 7> _flipX{};
  std::array<bool, 7> _flipY{};
};

}  // namespace Common::Scripts::UI
