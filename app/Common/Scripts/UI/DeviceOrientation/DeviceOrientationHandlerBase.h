#pragma once

#include "app/Common/Scripts/CachedComponents.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Ref.h"

namespace Common::Scripts::UI {

// Base of the components that re-lay out their element for the device orientation. A handler finds the
// scene's orientation manager when it is created, follows its change event (also while its object is
// inactive), and re-applies the manager's current orientation when enabled and every frame. Main thread
// only; the manager is shared by all handlers and owned by the scene.
class DeviceOrientationHandlerBase : public CachedComponents {
 protected:
  // The manager found by the most recently created handler; null when that one found none, or once
  // the manager is destroyed.
  static Common::Scripts::UI::DeviceOrientationManager* DeviceOrientationManager() {
    return _deviceOrientationManager.Get();
  }

  void OnCreate() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDestroy() override;

  // Lays the element out for `orientation`; called on enable, every frame and on each change.
  virtual void OnDeviceOrientationChange(DeviceOrientation orientation);

 private:
  void ApplyCurrentOrientation();

  inline static Engine::Ref<Common::Scripts::UI::DeviceOrientationManager> _deviceOrientationManager;
};

}  // namespace Common::Scripts::UI
