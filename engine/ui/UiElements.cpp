/*
 * Assembles common interface pieces from scene objects and components. ModalLayer makes a root
 * canvas with a backdrop, ModalPanel adds a panel under such a layer, and PillButton turns an
 * existing object into a button with a child label. They share Element for creating children and
 * Stretch for placing them; no state is kept between calls.
 */
#include "engine/ui/UiElements.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"

namespace Engine {

SceneObject& UiElements::ModalLayer(Scene& scene, std::string name, int sortingOrder, Color backdrop) {
  SceneObject& root = scene.CreateObject(std::move(name));
  root.AddComponent<RectTransform>();
  root.AddComponent<Canvas>().SetSortingOrder(sortingOrder);
  RectTransform& cover = Element(root, "Backdrop");
  Stretch(cover);
  cover.Owner().AddComponent<Image>().SetColor(backdrop);
  return root;
}

SceneObject& UiElements::ModalPanel(SceneObject& layer, float height, Color colour) {
  RectTransform& panel = Element(layer, "Panel");
  // Both vertical anchors sit at the middle, so the offsets alone set the height: 600 runs from
  // -300 to 300. The width is 84 % of the layer's.
  Stretch(panel, {0.08f, 0.5f}, {0.92f, 0.5f}, {0.0f, -height / 2}, {0.0f, height / 2});
  Image& image = panel.Owner().AddComponent<Image>();
  image.SetColor(colour);
  image.SetCornerRadius(Theme::CardRadius);
  return panel.Owner();
}

Button& UiElements::PillButton(SceneObject& object, const std::string& label, bool primary) {
  Image& face = object.AddComponent<Image>();
  face.SetColor(primary ? Theme::Accent : Theme::Control);
  // Half of 132 is 66, which makes the ends half circles on a button 132 high.
  face.SetCornerRadius(Theme::Touch / 2);
  RectTransform& text = Element(object, "Text");
  Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Gap, 0.0f}, {-Theme::Gap, 0.0f});
  // Dark on the accent, as the app's own pills read.
  AddText(text.Owner(), label, Theme::Label, TextAnchor::MiddleCenter,
          primary ? Theme::Background : Theme::Text)
      .SetBold(true);
  return object.AddComponent<Button>();
}

RectTransform& UiElements::Element(SceneObject& parent, std::string name) {
  SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  return object.AddComponent<RectTransform>();
}

RectTransform& UiElements::RectOf(SceneObject& object) {
  // Unchecked cast: the object must already have a RectTransform as its transform, as those made
  // by Element do.
  return static_cast<RectTransform&>(object.GetTransform());
}

void UiElements::Stretch(RectTransform& rect, Vector2 anchorMin, Vector2 anchorMax, Vector2 offsetMin,
                         Vector2 offsetMax) {
  rect.SetAnchorMin(anchorMin);
  rect.SetAnchorMax(anchorMax);
  rect.SetOffsetMin(offsetMin);
  rect.SetOffsetMax(offsetMax);
}

Text& UiElements::AddText(SceneObject& object, const std::string& text, float size, TextAnchor alignment,
                          Color color, bool richText) {
  Text& label = object.AddComponent<Text>();
  label.SetSupportRichText(richText);
  label.SetText(text);
  label.SetFontSize(size);
  label.SetAlignment(alignment);
  label.SetColor(color);
  // The label takes no pointer hits itself, leaving them to the control it belongs to.
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace Engine
