#include "app/Scene/Panels/DebugPanelBuilder.h"

#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

Common::UI::DebugPanel& DebugPanelBuilder::Build(Engine::SceneObject& parent) {
  Engine::RectTransform& root = UiElements::Element(parent, "Debug Panel");
  UiElements::Stretch(root);
  // Catches every press meant for the screen below.
  Widgets::Fill(root.Owner(), Theme::Scrim, 0.0f);
  Engine::RectTransform& sheet = UiElements::Element(root.Owner(), "Sheet");
  UiElements::Stretch(sheet, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Margin / 2, Theme::Margin / 2},
                      {-Theme::Margin / 2, -Theme::Margin / 2});
  Widgets::Fill(sheet.Owner(), Theme::Sheet, Theme::CardRadius);

  Engine::RectTransform& title = UiElements::Element(sheet.Owner(), "Title");
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -Theme::Touch},
                      {-Theme::Margin - Theme::Touch, 0.0f});
  UiElements::AddText(title.Owner(), "Debug", Theme::Label, Engine::TextAnchor::MiddleLeft, Theme::Text)
      .SetBold(true);
  Engine::Button& close = Widgets::IconButton(sheet.Owner(), "Close Button", "close", {1.0f, 1.0f},
                                              {-Theme::Gap, -Theme::Gap}, Theme::Touch - 2 * Theme::Gap);

  // The fields in one column, scrolling when they do not fit.
  Engine::RectTransform& view = UiElements::Element(sheet.Owner(), "Fields View");
  UiElements::Stretch(view, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Gap, Theme::Gap},
                      {-Theme::Gap, -Theme::Touch});
  view.Owner().AddComponent<Engine::RectMask>();
  // Catches the wheel and drags between the rows.
  Widgets::Fill(view.Owner(), Engine::Color::Clear, 0.0f);
  Engine::RectTransform& fields = UiElements::Element(view.Owner(), "Fields");
  UiElements::Stretch(fields, {0.0f, 1.0f}, {1.0f, 1.0f});
  fields.SetPivot({0.5f, 1.0f});
  auto& column = fields.Owner().AddComponent<Engine::VerticalLayoutGroup>();
  column.SetChildForceExpandHeight(false);
  fields.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
      Engine::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
  scroll.SetContent(&fields);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(Engine::ScrollMovementType::Clamped);

  auto& panel = root.Owner().AddComponent<Common::UI::DebugPanel>();
  panel.SetSlidersRoot(&fields);
  close.OnClick().Add([self = Engine::Ref<Common::UI::DebugPanel>(&panel)] {
    if (Common::UI::DebugPanel* p = self.Get()) p->OnContinueButtonClick();
  });
  return panel;
}

}  // namespace Vantori::Scene
