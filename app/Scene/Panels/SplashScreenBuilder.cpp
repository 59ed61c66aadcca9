#include "app/Scene/Panels/SplashScreenBuilder.h"

#include "app/Common/Scripts/UI/SplashScreenPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Widgets.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

namespace {

using Engine::Theme;
using Engine::UiElements;

// The logo's disc; its camera takes a little over half of it.
constexpr float kLogoSize = 360.0f;
constexpr float kLogoGlyph = 200.0f;

}  // namespace

Common::UI::SplashScreenPanel& SplashScreenBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::SplashScreenPanelName);
  UiElements::Stretch(root);
  Widgets::Fill(root.Owner(), Theme::Background, 0.0f);

  // A green disc with a camera: the cloth the effect makes invisible, and what films it.
  Engine::RectTransform& logo =
      Widgets::Place(root.Owner(), "Logo", {0.5f, 0.5f}, {0.0f, 160.0f}, {kLogoSize, kLogoSize});
  Widgets::Fill(logo.Owner(), Theme::Accent, kLogoSize / 2, false);
  Widgets::Glyph(logo.Owner(), "photo_camera", kLogoGlyph, Theme::Text);

  Engine::RectTransform& name =
      Widgets::Place(root.Owner(), "App Name", {0.5f, 0.5f}, {0.0f, -130.0f}, {900.0f, 170.0f});
  UiElements::AddText(name.Owner(), "Solvey", Theme::Display, Engine::TextAnchor::MiddleCenter, Theme::Text)
      .SetBold(true);

  auto& panel = root.Owner().AddComponent<Common::UI::SplashScreenPanel>();
  panel.SetStartsHidden(false);
  return panel;
}

}  // namespace Vantori::Scene
