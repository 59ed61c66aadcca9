#pragma once

#include <utility>
#include <vector>

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"

namespace Common::Scripts::UI {

// Shows its scene object only in the listed orientations. The manager's event still reaches the
// handler while its object is hidden, so the object comes back when a listed orientation returns.
// Main thread only.
class EnableWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  // Scene setting: the orientations in which the object is shown; an empty list hides it.
  void SetOrientations(std::vector<DeviceOrientation> orientations) {
    _orientations = std::move(orientations);
  }

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

 private:
  std::vector<DeviceOrientation> _orientations;
};

}  // namespace Common::Scripts::UI
