/*
 * Fills the canvas with an opaque dark image, writes the app's name on it as a faint label near
 * the top, and adds the panel component to the same object as the image.
 */
#include "app/Scene/Panels/PermissionsBackgroundBuilder.h"

#include "app/Common/Scripts/UI/PermissionsBackgroundPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/SceneElements.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

namespace {

constexpr Engine::Color kBackground{0.10f, 0.13f, 0.18f, 1.0f};
constexpr Engine::Color kHint{1.0f, 1.0f, 1.0f, 0.55f};

}  // namespace

Common::UI::PermissionsBackgroundPanel& PermissionsBackgroundBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root =
      Engine::UiElements::Element(canvas, Common::UiConstants::PermissionsBackgroundPanel);
  Engine::UiElements::Stretch(root);
  root.Owner().AddComponent<Engine::Image>().SetColor(kBackground);
  // The label is centred 760 above the middle and is 110 high, so its top is at 760 + 55 = 815,
  // 145 below the top of a 1920-high canvas.
  Engine::Text& name =
      SceneElements::Label(root.Owner(), "App Name", "Solvey", 72.0f, {0.0f, 760.0f}, {900.0f, 110.0f});
  name.SetColor(kHint);

  auto& panel = root.Owner().AddComponent<Common::UI::PermissionsBackgroundPanel>();
  panel.SetStartsHidden(false);
  return panel;
}

}  // namespace Vantori::Scene
