#pragma once

#include <functional>
#include <string>

namespace Engine {

class SceneObject;

// A recipe for a hierarchy: Spawn makes a root object with this name, lets `build` fill it with
// components and children, and only then places it in the scene, so the creation and enable hooks of
// the whole copy run after it is complete.
struct Template {
  std::string name;
  std::function<void(SceneObject& root)> build;
};

}  // namespace Engine
