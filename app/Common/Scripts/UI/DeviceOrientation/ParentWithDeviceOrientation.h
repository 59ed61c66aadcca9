#pragma once

#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI {

// Moves its element under one parent for the upright orientations and another for landscape, keeping
// its local position, rotation and scale. Main thread only; the parents belong to the scene.
class ParentWithDeviceOrientation : public DeviceOrientationHandlerBase {
 public:
  // Scene settings.
  void SetPortraitParent(Engine::RectTransform* parent) { _portraitParent = parent; }
  void SetLandscapeParent(Engine::RectTransform* parent) { _landscapeParent = parent; }

 protected:
  void OnDeviceOrientationChange(DeviceOrientation orientation) override;

 private:
  Engine::Ref<Engine::RectTransform> _portraitParent;
  Engine::Ref<Engine::RectTransform> _landscapeParent;
  // A missing parent is reported once, not every frame.
  bool _missingParentReported = false;
};

}  // namespace Common::Scripts::UI
