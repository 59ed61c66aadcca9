#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Scenarios {

// Finds a scene object by names along its path ("Canvas/Dialog/Panel/Decide Button"): the last name is
// the object's own, the others name objects above it, in order, with any levels between. "Decide
// Button", "Dialog/Decide Button" and "Canvas/Panel/Decide Button" all name it while no other object
// matches the same way. Names recur in other panels, so an ancestor's name tells copies apart.
// Active objects are looked at first; an inactive one is found only when no active one matches, so
// that a hidden copy of a dialog does not make a shown one ambiguous. Main thread only.
class ObjectPath {
 public:
  struct Found {
    Engine::SceneObject* object = nullptr;
    // Why there is no object: nothing matches, or the full paths of the several that do.
    std::string problem;
  };

  static Found Find(const Engine::Scene& scene, std::string_view path);
  // The names from the scene's root down to the object, joined by '/'.
  static std::string FullPath(const Engine::SceneObject& object);
};

}  // namespace Scenarios
