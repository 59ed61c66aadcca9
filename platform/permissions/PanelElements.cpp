/*
 * Wraps the scene and rect transform calls that system screens repeat: an element is created under
 * its parent, placed by anchors and offsets, then given a label. It holds no state; the object
 * handed from call to call is all they share.
 */
#include "platform/permissions/PanelElements.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

namespace Platform {

using namespace Engine;

RectTransform& PanelElements::RectOf(SceneObject& object) {
  // The cast is unchecked: the object must already have a rect transform, which Element adds.
  return static_cast<RectTransform&>(object.GetTransform());
}

SceneObject& PanelElements::Element(SceneObject& parent, std::string name) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  object.AddComponent<RectTransform>();
  return object;
}

void PanelElements::Stretch(SceneObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                            Vector2 offsetMax) {
  RectTransform& rect = RectOf(object);
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

void PanelElements::AddText(SceneObject& object, const std::string& text, float size, TextAnchor alignment,
                            Color color) {
  Text& label = object.AddComponent<Text>();
  // Names of permissions and packages are data, not markup.
  label.SetSupportRichText(false);
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetColor(color);
  label.SetRaycastTarget(false);
}

}  // namespace Platform
