#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationHandlerBase.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Common::Scripts::UI {

void DeviceOrientationHandlerBase::OnCreate() {
  // Shared by all handlers: a handler made where no manager exists must not cut the others off.
  if (!_deviceOrientationManager) {
    _deviceOrientationManager =
        GetScene().Find<Common::Scripts::UI::DeviceOrientationManager>(Engine::Inactive::Include);
  }
  auto* manager = DeviceOrientationManager();
  if (!manager) {
    // Without a manager there is no orientation to follow; the element keeps the layout it has.
    Engine::Log::Warning(Engine::Format(
        "[DeviceOrientationHandlerBase] No DeviceOrientationManager in the scene, '{0}' keeps its layout",
        Name()));
    return;
  }
  manager->OnDeviceOrientationChange.Add(this, &DeviceOrientationHandlerBase::OnDeviceOrientationChange);
}

void DeviceOrientationHandlerBase::OnEnable() {
  ApplyCurrentOrientation();
}

void DeviceOrientationHandlerBase::OnUpdate() {
  ApplyCurrentOrientation();
}

void DeviceOrientationHandlerBase::OnDestroy() {
  // At scene teardown the manager may already be gone.
  if (auto* manager = DeviceOrientationManager()) {
    manager->OnDeviceOrientationChange.Remove(this, &DeviceOrientationHandlerBase::OnDeviceOrientationChange);
  }
}

void DeviceOrientationHandlerBase::OnDeviceOrientationChange(DeviceOrientation) {}

void DeviceOrientationHandlerBase::ApplyCurrentOrientation() {
  if (auto* manager = DeviceOrientationManager()) {
    OnDeviceOrientationChange(manager->CurrentDeviceOrientation());
  }
}

}  // namespace Common::Scripts::UI
