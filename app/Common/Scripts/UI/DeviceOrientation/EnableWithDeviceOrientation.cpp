/*
 * Sets the object's active state from list membership, so repeating an orientation changes
 * nothing.
 */
#include "app/Common/Scripts/UI/DeviceOrientation/EnableWithDeviceOrientation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace Common::Scripts::UI {

void EnableWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  // A disabled handler leaves the object as it is.
  if (!Enabled()) return;
  Owner().SetActive(std::ranges::find(_orientations, orientation) != _orientations.end());
}

}  // namespace Common::Scripts::UI
