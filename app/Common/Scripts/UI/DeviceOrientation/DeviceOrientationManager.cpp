#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"

#include "engine/core/Input.h"

namespace Common::Scripts::UI {

namespace {

// Only the four ways of holding the screen lay it out; a device lying flat, an unclassified reading
// or a value outside the enumeration keeps the last layout.
bool IsScreenOrientation(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::Portrait:
    case DeviceOrientation::PortraitUpsideDown:
    case DeviceOrientation::LandscapeLeft:
    case DeviceOrientation::LandscapeRight:
      return true;
    default:
      return false;
  }
}

}  // namespace

void DeviceOrientationManager::OnFirstFrame() {
  // Every subscriber starts from a known value; the real reading follows in this frame's update.
  OnDeviceOrientationChange.Raise(_currentDeviceOrientation);
}

void DeviceOrientationManager::OnUpdate() {
  const DeviceOrientation reading = Engine::Input::DeviceOrientation();
  if (reading == _currentDeviceOrientation || !IsScreenOrientation(reading)) return;
  _currentDeviceOrientation = reading;
  OnDeviceOrientationChange.Raise(reading);
}

}  // namespace Common::Scripts::UI
