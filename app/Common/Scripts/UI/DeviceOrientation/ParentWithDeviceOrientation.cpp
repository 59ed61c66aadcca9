#include "app/Common/Scripts/UI/DeviceOrientation/ParentWithDeviceOrientation.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace Common::Scripts::UI {

void ParentWithDeviceOrientation::OnDeviceOrientationChange(DeviceOrientation orientation) {
  if (!Enabled()) return;
  const bool upright =
      orientation == DeviceOrientation::Portrait || orientation == DeviceOrientation::PortraitUpsideDown;
  Engine::RectTransform* parent = upright ? _portraitParent.Get() : _landscapeParent.Get();
  if (!parent) {
    // Moving to the top level would take the element off its canvas; it stays where it is instead.
    if (!_missingParentReported) {
      Engine::Log::Warning(
          Engine::Format("[ParentWithDeviceOrientation] '{0}' has no {1} parent, it stays where it is",
                         Name(), upright ? "portrait" : "landscape"));
      _missingParentReported = true;
    }
    return;
  }
  Engine::Transform* transform = CachedTransform();
  // Applied every frame: moving under the parent it already has would push it behind its siblings.
  if (transform->Parent() != parent) transform->SetParent(parent);
}

}  // namespace Common::Scripts::UI
