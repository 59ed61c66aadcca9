/*
 * Builds an opaque full-screen backdrop with a round logo above the centre and the app's name
 * below it. The icon is a child of the disc and moves with it, while the name hangs from the root,
 * so shifting the logo leaves the name where it is. The panel component shares the root with the
 * backdrop.
 */
#include "app/Scene/Panels/SplashScreenBuilder.h"

#include "app/Common/Scripts/UI/SplashScreenPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/SceneElements.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

namespace {

constexpr Engine::Color kBackground{0.07f, 0.09f, 0.13f, 1.0f};
constexpr Engine::Color kLogo{0.16f, 0.78f, 0.45f, 1.0f};
constexpr float kLogoSize = 360.0f;

}  // namespace

Common::UI::SplashScreenPanel& SplashScreenBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root =
      Engine::UiElements::Element(canvas, Common::UiConstants::SplashScreenPanelName);
  Engine::UiElements::Stretch(root);
  root.Owner().AddComponent<Engine::Image>().SetColor(kBackground);

  // A green disc with a camera: the cloth the effect makes invisible, and what films it.
  Engine::RectTransform& logo = Engine::UiElements::Element(root.Owner(), "Logo");
  // The disc covers 160 ± 180, so -20 to 340, and the name -130 ± 85, so -215 to -45: a gap of 25.
  logo.SetAnchoredPosition({0.0f, 160.0f});
  logo.SetSizeDelta({kLogoSize, kLogoSize});
  auto& disc = logo.Owner().AddComponent<Engine::Image>();
  disc.SetColor(kLogo);
  disc.SetCornerRadius(kLogoSize / 2);
  disc.SetRaycastTarget(false);
  Engine::Text& icon = SceneElements::Label(logo.Owner(), "Logo Icon", "photo_camera", 200.0f, {0.0f, 0.0f},
                                            {kLogoSize, kLogoSize});
  // The text is an icon's name, which needs the icon font to show as a picture.
  icon.SetFont(Engine::TextSettings::IconFont);
  icon.SetColor(Engine::Color::White);

  Engine::Text& name =
      SceneElements::Label(root.Owner(), "App Name", "Solvey", 120.0f, {0.0f, -130.0f}, {900.0f, 170.0f});
  name.SetBold(true);
  name.SetColor(Engine::Color::White);

  auto& panel = root.Owner().AddComponent<Common::UI::SplashScreenPanel>();
  panel.SetStartsHidden(false);
  return panel;
}

}  // namespace Vantori::Scene
