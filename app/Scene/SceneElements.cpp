/*
 * Makes a child element of the given size at the given offset and puts centred white text on it;
 * the text is returned so that callers can change its font, weight or colour, as the splash screen
 * does.
 */
#include "app/Scene/SceneElements.h"

#include <utility>

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

Engine::Text& SceneElements::Label(Engine::SceneObject& parent, std::string name, const std::string& text,
                                   float fontSize, Engine::Vector2 position, Engine::Vector2 size) {
  Engine::RectTransform& rect = Engine::UiElements::Element(parent, std::move(name));
  rect.SetAnchoredPosition(position);
  rect.SetSizeDelta(size);
  return Engine::UiElements::AddText(rect.Owner(), text, fontSize, Engine::TextAnchor::MiddleCenter,
                                     Engine::Color::White, true);
}

}  // namespace Vantori::Scene
