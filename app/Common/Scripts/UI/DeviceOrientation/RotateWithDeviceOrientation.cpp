#include "app/Common/Scripts/UI/DeviceOrientation/RotateWithDeviceOrientation.h"

#include <cstddef>

#include "engine/core/Transform.h"

namespace Common::Scripts::UI {

void RotateWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  if (!Enabled()) return;
  const auto index = static_cast<std::size_t>(orientation);
  // On an interface element the transform is its rectangle transform; a plain object turns the same way.
  Engine::Transform* transform = CachedTransform();
  transform->SetLocalEulerAngles({0.0f, 0.0f, static_cast<float>(_rotations[index])});
  transform->SetLocalScale({_flipX[index] ? -1.0f : 1.0f, _flipY[index] ? -1.0f : 1.0f, 1.0f});
}

}  // namespace Common::Scripts::UI
