#include "app/Common/Scripts/UI/Utils/FPSCounterStandalone.h"

#include "engine/core/Color.h"
#include "engine/core/Format.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Common::Scripts::UI::Utils {

void FPSCounterStandalone::OnFirstFrame() {
  // A canvas carries the scaler itself, and the scene's raycaster reaches every canvas, so the
  // overlay needs no further component to take part in touches.
  if (!GetComponent<Engine::RectTransform>()) Owner().AddComponent<Engine::RectTransform>();
  if (!GetComponent<Engine::Canvas>()) Owner().AddComponent<Engine::Canvas>();
  GetComponent<Engine::Canvas>()->SetSortingOrder(OverlaySortingOrder);

  Engine::SceneObject& label = GetScene().CreateObject("Text", &Owner());
  auto& rect = label.AddComponent<Engine::RectTransform>();
  rect.SetAnchorMin({0.0f, 1.0f});
  rect.SetAnchorMax({0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  rect.SetAnchoredPosition({20.0f, -60.0f});
  auto& text = label.AddComponent<Engine::Text>();
  text.SetFontSize(60.0f);
  text.SetColor(Engine::Color::White);
  // The rectangle keeps its default size; the number must not wrap or be cut off in it.
  text.SetHorizontalOverflow(Engine::HorizontalWrapMode::Overflow);
  text.SetVerticalOverflow(Engine::VerticalWrapMode::Overflow);
  text.SetText("-1 FPS");
  _fpsText = &text;
}

void FPSCounterStandalone::OnUpdate() {
  const float unscaledDeltaTime = Engine::Time::UnscaledDeltaTime();
  // A frame that took no measurable time has no rate; the label keeps the last one.
  if (unscaledDeltaTime <= 0.0f) return;
  _fpsToDisplay = 1.0f / unscaledDeltaTime;
  if (Engine::Text* text = _fpsText.Get()) {
    text->SetText(Engine::Format("{0:0.} fps", Engine::Mathf::RoundToEven(_fpsToDisplay)));
  }
}

}  // namespace Common::Scripts::UI::Utils
