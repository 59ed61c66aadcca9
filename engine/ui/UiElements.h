#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/ui/TextAnchor.h"

namespace Engine {

class Button;
class RectTransform;
class Scene;
class SceneObject;
class Text;

// The few steps that screens built in code are made of: elements placed in their parent's rectangle,
// and the text on them. Main thread only.
class UiElements {
 public:
  // A new root object of `scene` on a canvas of its own at `sortingOrder`, over a full-screen backdrop
  // of `backdrop` colour that catches every click meant for what lies under it: the base of a modal
  // layer.
  static SceneObject& ModalLayer(Scene& scene, std::string name, int sortingOrder, Color backdrop);
  // The card of such a layer, centred across most of its width, `height` tall.
  static SceneObject& ModalPanel(SceneObject& layer, float height, Color colour);
  // Makes the element on `object`, Theme::Touch tall, a pill button with `label`: the accent for the
  // answer a layer leads to, a quiet face for the others. Long labels wrap inside its round ends.
  static Button& PillButton(SceneObject& object, const std::string& label, bool primary);
  // A new child of `parent` with a rectangle; the object is its Owner().
  static RectTransform& Element(SceneObject& parent, std::string name);
  static RectTransform& RectOf(SceneObject& object);
  // Between two anchor points of the parent (fractions of its size), the corners moved by the offsets;
  // by default all of the parent.
  static void Stretch(RectTransform& rect, Vector2 anchorMin = {0.0f, 0.0f}, Vector2 anchorMax = {1.0f, 1.0f},
                      Vector2 offsetMin = {0.0f, 0.0f}, Vector2 offsetMax = {0.0f, 0.0f});
  // Text that lets clicks through to what holds it. Markup only when asked for: most text on such
  // screens is data (names, translations) that must show as written.
  static Text& AddText(SceneObject& object, const std::string& text, float size, TextAnchor alignment,
                       Color color, bool richText = false);
};

}  // namespace Engine
