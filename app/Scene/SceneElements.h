#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace Engine {
class SceneObject;
class Text;
}  // namespace Engine

namespace Vantori::Scene {

// The label the scene's screens show names and icons with; the rest they are built from is in
// Engine::UiElements. Sizes are in the canvas's units (a 1080 x 1920 reference).
class SceneElements {
 public:
  // A centred, unclickable label of `size` at `position` from the parent's centre.
  static Engine::Text& Label(Engine::SceneObject& parent, std::string name, const std::string& text,
                             float fontSize, Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Vantori::Scene
