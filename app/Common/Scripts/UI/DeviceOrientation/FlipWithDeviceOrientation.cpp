#include "app/Common/Scripts/UI/DeviceOrientation/FlipWithDeviceOrientation.h"

#include <cstddef>

#include "engine/core/Transform.h"

namespace Common::Scripts::UI {

void FlipWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  if (!Enabled()) return;
  const auto index = static_cast<std::size_t>(orientation);
  // On an interface element the transform is its rectangle transform; a plain object flips the same way.
  Engine::Transform* transform = CachedTransform();
  transform->SetLocalScale({_flipX[index] ? -1.0f : 1.0f, _flipY[index] ? -1.0f : 1.0f, 1.0f});
  CurrentScaleEffect = transform->LocalScale();
}

}  // namespace Common::Scripts::UI
