/*
 * Lowers the element's z angle a little each frame, by unscaled time, so a paused or slowed game
 * clock does not stop it.
 */
#include "app/Common/Scripts/UI/Spinner.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Vantori::Common::UI {

void Spinner::OnUpdate() {
  Engine::Transform& transform = Owner().GetTransform();
  Engine::Vector3 angles = transform.LocalEulerAngles();
  // At one turn a second, a 0.25 second frame subtracts 90 degrees; fmod keeps the angle from
  // growing without bound.
  angles.z = std::fmod(angles.z - 360.0f * _turnsPerSecond * Engine::Time::UnscaledDeltaTime(), 360.0f);
  transform.SetLocalEulerAngles(angles);
}

}  // namespace Vantori::Common::UI
