#include "app/Scene/SceneElements.h"

#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Vantori::Scene {

Engine::RectTransform& SceneElements::Element(Engine::SceneObject& parent, std::string name) {
  Engine::SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  return object.AddComponent<Engine::RectTransform>();
}

void SceneElements::Stretch(Engine::RectTransform& rect, Engine::Vector2 min, Engine::Vector2 max) {
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetOffsetMin({0.0f, 0.0f});
  rect.SetOffsetMax({0.0f, 0.0f});
}

Engine::Text& SceneElements::Label(Engine::SceneObject& parent, std::string name, std::string text,
                                   float fontSize, Engine::Vector2 position, Engine::Vector2 size) {
  Engine::RectTransform& rect = Element(parent, std::move(name));
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  auto& label = rect.Owner().AddComponent<Engine::Text>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetAlignment(Engine::TextAnchor::MiddleCenter);
  label.SetRaycastTarget(false);
  return label;
}

}  // namespace Vantori::Scene
