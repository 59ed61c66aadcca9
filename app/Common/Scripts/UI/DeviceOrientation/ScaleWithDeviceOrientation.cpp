/*
 * Applies the fixed x and y scales found under the orientation's value.
 */
#include "app/Common/Scripts/UI/DeviceOrientation/ScaleWithDeviceOrientation.h"

#include <cstddef>

#include "engine/core/Transform.h"

namespace Common::Scripts::UI {

void ScaleWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  if (!Enabled()) return;
  // Must be 0 to 6, the range of the tables; 4, for example, gives (1, -1, 1).
  const auto index = static_cast<std::size_t>(orientation);
  Engine::Transform* transform = CachedTransform();
  transform->SetLocalScale({static_cast<float>(_xScales[index]), static_cast<float>(_yScales[index]), 1.0f});
  CurrentScaleEffect = transform->LocalScale();
}

}  // namespace Common::Scripts::UI
