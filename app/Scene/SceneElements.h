#pragma once

#include <string>

#include "engine/core/Vector2.h"

namespace Engine {
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Vantori::Scene {

// The few shapes every screen of the scene is built from. Sizes are in the canvas's units (a
// 1080 x 1920 reference).
class SceneElements {
 public:
  // A new child of `parent` with a rectangle.
  static Engine::RectTransform& Element(Engine::SceneObject& parent, std::string name);
  // Anchored to the part of the parent between `min` and `max` (fractions), without offsets.
  static void Stretch(Engine::RectTransform& rect, Engine::Vector2 min = {0.0f, 0.0f},
                      Engine::Vector2 max = {1.0f, 1.0f});
  // A centred, unclickable label of `size` at `position` from the parent's centre.
  static Engine::Text& Label(Engine::SceneObject& parent, std::string name, std::string text, float fontSize,
                             Engine::Vector2 position, Engine::Vector2 size);
};

}  // namespace Vantori::Scene
