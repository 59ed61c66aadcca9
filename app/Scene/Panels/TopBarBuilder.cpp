/*
 * Builds the strip along the top of the main screen and the camera settings sheet that belongs to
 * it. The strip and the sheet lie in two separate areas of equal extent, and each follows its own
 * pair when the device turns. The toggle and the help button report to the TopBarPanel, which is
 * linked to the main panel, the toggle and the sheet before the callbacks are added. The main
 * panel gets its link back at the end.
 */
#include "app/Scene/Panels/TopBarBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/TopBarPanel.h"
#include "app/Scene/Panels/CameraSettingsBuilder.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

Common::UI::TopBarPanel& TopBarBuilder::Build(Engine::SceneObject& mainPanel, Common::UI::MainPanel& main) {
  const Widgets::Areas bar = Widgets::StretchedAreas(mainPanel, "Top Bar Area", {0.0f, 0.0f}, {0.0f, 0.0f},
                                                     {0.0f, 0.0f}, {-ScreenLayout::SideRailWidth, 0.0f});
  const Widgets::Areas sheet = Widgets::StretchedAreas(mainPanel, "Settings Area", {0.0f, 0.0f}, {0.0f, 0.0f},
                                                       {0.0f, 0.0f}, {-ScreenLayout::SideRailWidth, 0.0f});

  // The root is what moves between the two areas, while the strip inside it is what AnimateIn is
  // given, so placing the bar and animating it act on different objects.
  Engine::RectTransform& root = UiElements::Element(bar.portrait->Owner(), "Top Bar Panel");
  UiElements::Stretch(root, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -ScreenLayout::TopBarHeight}, {0.0f, 0.0f});
  Widgets::Follow(root.Owner(), bar);
  Engine::RectTransform& strip = UiElements::Element(root.Owner(), "Strip");
  UiElements::Stretch(strip);
  Widgets::Fill(strip.Owner(), Theme::Surface, 0.0f);
  Widgets::AnimateIn(root.Owner(), strip.Owner(), {0.0f, 80.0f, 0.0f});

  // The settings toggle: the tune icon on a disc that lights up while the sheet is open.
  Engine::RectTransform& toggleRect =
      Widgets::Place(strip.Owner(), "Settings Toggle", {0.0f, 0.5f}, {Theme::Margin - 12.0f, 0.0f},
                     {Theme::Touch, Theme::Touch});
  Widgets::Fill(toggleRect.Owner(), Theme::Control, Theme::Touch / 2);
  Engine::RectTransform& lit = UiElements::Element(toggleRect.Owner(), "Checkmark");
  UiElements::Stretch(lit);
  Engine::Image& litImage = Widgets::Fill(lit.Owner(), Theme::Accent, Theme::Touch / 2, false);
  Widgets::Glyph(toggleRect.Owner(), "tune", Theme::Icon);
  // The toggle shows its state through the accent disc. The icon is a separate child added after
  // that disc, so it stays visible over it in both states.
  auto& toggle = toggleRect.Owner().AddComponent<Engine::Toggle>();
  toggle.SetGraphic(&litImage);
  Widgets::ScaleWhilePressed(toggleRect.Owner());

  Engine::Button& help = Widgets::IconButton(strip.Owner(), "Help Button", "help_outline", {1.0f, 0.5f},
                                             {-Theme::Margin + 12.0f, 0.0f});

  auto& panel = root.Owner().AddComponent<Common::UI::TopBarPanel>();
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>();
  // An output of CameraSettingsBuilder::Build, which takes the pointer by reference. It is null
  // until that call, so the panel can only be given it afterwards.
  Engine::RectTransform* controls = nullptr;
  Common::UI::CameraSettingsPanel& settings = CameraSettingsBuilder::Build(sheet.portrait->Owner(), controls);
  Widgets::Follow(settings.Owner(), sheet);
  panel.SetCameraSettingsToggle(&toggle);
  panel.SetMainPanel(&main);
  panel.SetCameraSettingsPanel(&settings);
  panel.SetCameraSettingControlsRect(controls);
  Engine::Ref<Common::UI::TopBarPanel> self(&panel);
  // Added after the panel has its sheet and main panel, so a change of the toggle finds those
  // links in place. The Ref makes the callback do nothing once the panel is gone.
  toggle.OnValueChanged().Add([self](bool on) {
    if (Common::UI::TopBarPanel* p = self.Get()) p->OnCameraSettingsToggleValueChange(on);
  });
  help.OnClick().Add([self] {
    if (Common::UI::TopBarPanel* p = self.Get()) p->OnHelpButtonClick();
  });
  main.SetTopBarPanel(&panel);
  return panel;
}

}  // namespace Vantori::Scene
