/*
 * Builds the screen for choosing a background picture: a dimming fill, a large preview, and a
 * sheet with a heading, a continue button and a scrolling grid. Build pairs the panel's name with
 * BuildPicker, which assembles the tree on the root object it is given. No grid tile is made here;
 * the panel component gets the Tile template together with the grid that is to hold the tiles.
 * That component is added once those parts exist, because its setters take their addresses, and
 * the continue button is bound last since its handler refers to the panel.
 */
#include "app/Scene/Panels/BackgroundPickerBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

namespace {

using Common::UiConstants;
using Engine::Theme;
using Engine::UiElements;

constexpr float kTile = 200.0f;
// Width of the accent border left visible on each side of the picture, so the picture's window is
// 200 - 2 * 10 = 180 units square.
constexpr float kFrame = 10.0f;
constexpr float kSheetHeight = 900.0f;
constexpr float kSheetWidth = 760.0f;
constexpr float kContinueWidth = 320.0f;

// One thumbnail: the picture cropped to a rounded square, an accent frame while it is the choice,
// and a "none" sign that shows where there is no picture.
Engine::Template Tile() {
  // The parts are added from back to front: fill, accent frame, sign, then the picture's window. A
  // picture therefore covers the sign, while the frame still shows around the window's edge.
  return {"Background Toggle", [](Engine::SceneObject& root) {
            root.AddComponent<Engine::RectTransform>().SetSizeDelta({kTile, kTile});
            Widgets::Fill(root, Theme::Control, Theme::ThumbnailRadius);
            Engine::RectTransform& chosen = UiElements::Element(root, "Chosen");
            UiElements::Stretch(chosen);
            Engine::Image& frame =
                Widgets::Fill(chosen.Owner(), Theme::Accent, Theme::ThumbnailRadius, false);
            Widgets::Glyph(root, "hide_image", Theme::IconLarge, Theme::TextSecondary);
            Engine::RectTransform& window = UiElements::Element(root, "Window");
            UiElements::Stretch(window, {0.0f, 0.0f}, {1.0f, 1.0f}, {kFrame, kFrame}, {-kFrame, -kFrame});
            // The corner radius shrinks by the same amount as the window, which keeps the inner
            // and outer curves concentric and the border equally thick at the corners.
            window.Owner().AddComponent<Engine::RectMask>().SetCornerRadius(Theme::ThumbnailRadius - kFrame);
            Engine::RectTransform& picture = UiElements::Element(window.Owner(), "Picture");
            picture.Owner().AddComponent<Engine::RawImage>().SetRaycastTarget(false);
            // Covers the window while keeping the picture's proportions, and the mask above cuts
            // the overflow. A 4:3 picture fitted to the 180 unit window is 240 by 180, so 30 units
            // go from each side.
            picture.Owner().AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
                Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
            auto& toggle = root.AddComponent<Engine::Toggle>();
            toggle.SetGraphic(&frame);
            // A drag or a wheel turn that starts on a tile scrolls the grid.
            root.AddComponent<Engine::EventTrigger>().SetPassesUnhandled(true);
            Widgets::ScaleWhilePressed(root);
          }};
}

void BuildPicker(Engine::SceneObject& root) {
  UiElements::Stretch(root.AddComponent<Engine::RectTransform>());
  // Catches every press meant for the screen below, which shows dimmed through it: with no picture
  // chosen, the room itself is the preview.
  Widgets::Fill(root, Theme::Scrim, 0.0f);
  Engine::RectTransform& preview = UiElements::Element(root, "Background Preview");
  UiElements::Stretch(preview);
  auto& previewImage = preview.Owner().AddComponent<Engine::RawImage>();
  previewImage.SetRaycastTarget(false);

  // A card clear of the screen's edges, as the settings sheet is, so that its rounded corners never
  // meet the edge with slivers of the preview in them.
  const Widgets::Areas areas =
      Widgets::StretchedAreas(root, "Sheet Area", {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
  // Upright, both anchors lie on the bottom edge, so the offsets give the height: from Margin to
  // Margin + 900 is a 900 unit sheet, as wide as the screen less a margin on each side.
  areas.portrait->SetAnchorMax({1.0f, 0.0f});
  areas.portrait->SetOffsetMin({Theme::Margin, Theme::Margin});
  areas.portrait->SetOffsetMax({-Theme::Margin, Theme::Margin + kSheetHeight});
  // Turned, both anchors lie on the right edge, so the offsets give the width: from -Margin - 760
  // to -Margin is 760 units, and the height follows the screen.
  areas.landscape->SetAnchorMin({1.0f, 0.0f});
  areas.landscape->SetOffsetMin({-Theme::Margin - kSheetWidth, Theme::Margin});
  areas.landscape->SetOffsetMax({-Theme::Margin, -Theme::Margin});
  Engine::RectTransform& sheet = UiElements::Element(areas.portrait->Owner(), "Sheet");
  UiElements::Stretch(sheet);
  Widgets::Fill(sheet.Owner(), Theme::Sheet, Theme::CardRadius);
  Widgets::Follow(sheet.Owner(), areas);
  Widgets::AnimateIn(root, sheet.Owner(), {0.0f, -120.0f, 0.0f});

  // The heading and the continue button in one row at the top of the sheet.
  Engine::RectTransform& header = UiElements::Element(sheet.Owner(), "Header");
  UiElements::Stretch(header, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -Theme::Margin - Theme::Touch},
                      {-Theme::Margin, -Theme::Margin});
  Engine::RectTransform& title = UiElements::Element(header.Owner(), "Title");
  // Ends the heading's box short of the button by the button's width plus a gap, so the two never
  // share space.
  UiElements::Stretch(title, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {-kContinueWidth - Theme::Gap, 0.0f});
  Widgets::Localize(
      UiElements::AddText(title.Owner(), "", Theme::Label, Engine::TextAnchor::MiddleLeft, Theme::Text),
      UiConstants::SetBackgroundHeadingTerm)
      .SetBold(true);
  Engine::RectTransform& next = Widgets::Place(header.Owner(), "Continue Button", {1.0f, 0.5f}, {0.0f, 0.0f},
                                               {kContinueWidth, Theme::Touch});
  Widgets::Fill(next.Owner(), Theme::Accent, Theme::Touch / 2);
  Widgets::Localize(Widgets::Label(next.Owner(), "Label", "", Theme::Label, Engine::TextAnchor::MiddleCenter,
                                   Theme::Background, true, Theme::Gap),
                    UiConstants::ButtonContinueTerm);
  Widgets::ScaleWhilePressed(next.Owner());

  // The thumbnails in as many columns as the sheet is wide, scrolling when they do not fit.
  Engine::RectTransform& view = UiElements::Element(sheet.Owner(), "Thumbnails");
  // The top offset clears the header: one margin above it, its Touch height, and one margin below.
  // A change to the header's height has to be made here too.
  UiElements::Stretch(view, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Margin, Theme::Margin},
                      {-Theme::Margin, -2 * Theme::Margin - Theme::Touch});
  view.Owner().AddComponent<Engine::RectMask>();
  // A clear fill still takes presses, so a drag that starts in the gap between tiles can scroll
  // too.
  Widgets::Fill(view.Owner(), Engine::Color::Clear, 0.0f);
  Engine::RectTransform& grid = UiElements::Element(view.Owner(), "Background Toggles");
  UiElements::Stretch(grid, {0.0f, 1.0f}, {1.0f, 1.0f});
  // With the pivot on the top edge the grid grows downwards as rows are added, and the first row
  // stays in place.
  grid.SetPivot({0.5f, 1.0f});
  auto& layout = grid.Owner().AddComponent<Engine::GridLayoutGroup>();
  layout.SetCellSize({kTile, kTile});
  layout.SetSpacing({Theme::Gap, Theme::Gap});
  layout.SetChildAlignment(Engine::TextAnchor::UpperCenter);
  grid.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
      Engine::ContentSizeFitter::FitMode::PreferredSize);
  grid.Owner().AddComponent<Engine::ToggleGroup>();
  auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
  scroll.SetContent(&grid);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(Engine::ScrollMovementType::Clamped);

  auto& panel = root.AddComponent<Common::UI::BackgroundSelectionPanel>();
  panel.SetImageToggleTemplate(Tile());
  panel.SetTogglesRoot(&grid);
  panel.SetPreviewRawImage(&previewImage);
  panel.SetUserImagesFolder(Common::UI::BackgroundPictureFolder::Location());
  root.AddComponent<Common::UI::AndroidBackButtonBehaviour>();
  // The handler holds a Ref rather than a plain pointer and does nothing when the panel is no
  // longer there.
  next.Owner().AddComponent<Engine::Button>().OnClick().Add(
      [self = Engine::Ref<Common::UI::BackgroundSelectionPanel>(&panel)] {
        if (Common::UI::BackgroundSelectionPanel* p = self.Get()) p->OnContinueButtonClick();
      });
}

}  // namespace

Engine::Template BackgroundPickerBuilder::Build() {
  return {"Background Selection Panel", BuildPicker};
}

}  // namespace Vantori::Scene
