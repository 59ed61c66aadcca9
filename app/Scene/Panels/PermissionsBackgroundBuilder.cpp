/*
 * Covers the canvas with the theme's background colour, puts the app's name at the top in the
 * middle and returns the panel component to the caller.
 */
#include "app/Scene/Panels/PermissionsBackgroundBuilder.h"

#include "app/Common/Scripts/UI/PermissionsBackgroundPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Widgets.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

Common::UI::PermissionsBackgroundPanel& PermissionsBackgroundBuilder::Build(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::PermissionsBackgroundPanel);
  UiElements::Stretch(root);
  Widgets::Fill(root.Owner(), Theme::Background, 0.0f);
  Engine::RectTransform& name =
      Widgets::Place(root.Owner(), "App Name", {0.5f, 1.0f}, {0.0f, -Theme::Margin}, {900.0f, 80.0f});
  // The name is a literal and not a translation term, so it reads the same in every language.
  UiElements::AddText(name.Owner(), "Solvey", Theme::Title, Engine::TextAnchor::MiddleCenter,
                      Theme::TextSecondary);

  auto& panel = root.Owner().AddComponent<Common::UI::PermissionsBackgroundPanel>();
  // Set straight after the component is added, ahead of its first frame; a panel that starts
  // hidden would hide itself then.
  panel.SetStartsHidden(false);
  return panel;
}

}  // namespace Vantori::Scene
