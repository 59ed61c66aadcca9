#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

namespace Platform {

// The few steps the system's own screens (the permission question, the app's settings page) are built
// from, on a canvas with the 1080 x 1920 reference. Main thread only.
class PanelElements {
 public:
  static Engine::RectTransform& RectOf(Engine::SceneObject& object);
  // A child of `parent` with a rect transform.
  static Engine::SceneObject& Element(Engine::SceneObject& parent, std::string name);
  // Stretches between two anchor points of the parent, inset by the given offsets.
  static void Stretch(Engine::SceneObject& object, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                      Engine::Vector2 offsetMin, Engine::Vector2 offsetMax);
  // Plain text that lets clicks through to what holds it.
  static void AddText(Engine::SceneObject& object, const std::string& text, float size,
                      Engine::TextAnchor alignment, Engine::Color color);
};

}  // namespace Platform
