/*
 * Relays each orientation it receives to an event, repeats included.
 */
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"

namespace Common::Scripts::UI {

void InvokeWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  // A disabled handler relays nothing.
  if (!Enabled()) return;
  OnDeviceOrientationChangeAction.Raise(orientation);
}

}  // namespace Common::Scripts::UI
