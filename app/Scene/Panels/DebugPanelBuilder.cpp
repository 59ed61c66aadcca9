/*
 * Builds three developer panels as trees of scene objects and wires them to the components that
 * run them. The main panel is a scrim with a sheet, a scrolling column for the fields and a hidden
 * colour picker laid over it; the camera panel hands its two text columns to the camera manager;
 * the frame-rate badge hands its label to the counter. Components get pointers to the parts once
 * those parts exist. The button and picker callbacks hold an Engine::Ref and look it up on each
 * call, so a callback whose target is gone does nothing.
 */
#include "app/Scene/Panels/DebugPanelBuilder.h"

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/CameraDebugPanel.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/Fields/ColorPicker.h"
#include "app/Common/Scripts/UI/Fields/HsvColorPicker.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/Utils/FPSCounterPanel.h"
#include "app/Scene/Panels/EmptyPanelBuilder.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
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
using Area = Common::UI::HsvColorPicker::Area;

namespace {

// The card leaves (840 - 600) / 2 = 120 units free on each side of the square. The strips, the
// values row and the button take the square's width too, so their edges line up.
constexpr float kPickerWidth = 840.0f;
constexpr float kSquareSide = 600.0f;
constexpr float kStripHeight = 72.0f;
// Small enough for the camera's values to fit two columns of an upright phone.
constexpr float kValuesSize = 26.0f;

// A debug card's top row: its title and its "Close Button".
Engine::Button& Header(Engine::SceneObject& card, const char* name) {
  // The title ends Margin + Touch short of the right edge, which leaves the corner to the close
  // button.
  Engine::RectTransform& title = UiElements::Element(card, "Title");
  UiElements::Stretch(title, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -Theme::Touch},
                      {-Theme::Margin - Theme::Touch, 0.0f});
  UiElements::AddText(title.Owner(), name, Theme::Label, Engine::TextAnchor::MiddleLeft, Theme::Text)
      .SetBold(true);
  // The button is Touch - 2 * Gap wide and set in by Gap, so it sits centred in a row Touch high.
  // What comes below a header therefore starts Touch down from the top.
  return Widgets::IconButton(card, "Close Button", "close", {1.0f, 1.0f}, {-Theme::Gap, -Theme::Gap},
                             Theme::Touch - 2 * Theme::Gap);
}

// A round marker: a white dot in a dark ring, seen on any colour.
Engine::RectTransform& Marker(Engine::SceneObject& area, Engine::Vector2 size) {
  Engine::RectTransform& marker = Widgets::Place(area, "Marker", {0.5f, 0.5f}, {0.0f, 0.0f}, size);
  // With the pivot in the centre, a position given to the marker means its middle, whatever its
  // size.
  marker.SetPivot({0.5f, 0.5f});
  // The radius is half the width, so size.x has to be the shorter side. A 44 by 44 marker is a
  // circle of radius 22; a 32 by 88 one is an upright pill with ends of radius 16.
  Widgets::Fill(marker.Owner(), Engine::Color::Black, size.x / 2, false);
  Engine::RectTransform& dot = UiElements::Element(marker.Owner(), "Dot");
  // Set in by 6 on each side, with the radius cut by the same 6 to keep the ring even: 44 by 44
  // leaves a dot of 32 with radius 16, and 32 by 88 leaves 20 by 76 with radius 10.
  UiElements::Stretch(dot, {0.0f, 0.0f}, {1.0f, 1.0f}, {6.0f, 6.0f}, {-6.0f, -6.0f});
  Widgets::Fill(dot.Owner(), Engine::Color::White, size.x / 2 - 6.0f, false);
  return marker;
}

// One picking area of the picker: its picture, taking presses and drags, and its marker.
void PickingArea(Common::UI::HsvColorPicker& picker, Area area, Engine::SceneObject& card, const char* name,
                 float top, Engine::Vector2 size, Engine::Vector2 markerSize) {
  Engine::RectTransform& rect = Widgets::Place(card, name, {0.5f, 1.0f}, {0.0f, -top}, size);
  auto& picture = rect.Owner().AddComponent<Engine::RawImage>();
  auto& trigger = rect.Owner().AddComponent<Engine::EventTrigger>();
  // One handler serves both press and drag, so a tap picks at once and a drag carries on from
  // there. The event's position is passed on unchanged; nothing here converts it to the area's own
  // coordinates.
  const auto pick = [self = Engine::Ref<Common::UI::HsvColorPicker>(&picker),
                     area](Engine::PointerEventData& data) {
    if (Common::UI::HsvColorPicker* p = self.Get()) p->PickAt(area, data.position);
  };
  trigger.Entry(Engine::EventTriggerType::PointerDown).Add(pick);
  trigger.Entry(Engine::EventTriggerType::Drag).Add(pick);
  picker.SetArea(area, &picture, &Marker(rect.Owner(), markerSize));
}

// The "Color Picker Overlay" over the sheet, hidden until a colour field opens it; the "Color Picker"
// in its card.
Common::UI::ColorPicker& ColorPickerOverlay(Engine::SceneObject& root) {
  Engine::RectTransform& overlay = UiElements::Element(root, "Color Picker Overlay");
  UiElements::Stretch(overlay);
  Widgets::Fill(overlay.Owner(), Theme::Scrim, 0.0f);
  // Adds up the stack built below. The rows take Margin + 3 * Gap + 600 + 72 + 72 + 64 from the
  // top and the button Margin + Touch from the bottom, which leaves 2 * Margin - Gap between them.
  // A new row has to be counted here as well, or it eats into that space and runs into the button.
  const float height =
      Theme::Margin * 4 + kSquareSide + 2 * (kStripHeight + Theme::Gap) + 64.0f + Theme::Touch;
  Engine::RectTransform& card =
      Widgets::Place(overlay.Owner(), "Color Picker", {0.5f, 0.5f}, {0.0f, 0.0f}, {kPickerWidth, height});
  Widgets::Fill(card.Owner(), Theme::Sheet, Theme::CardRadius);
  auto& model = card.Owner().AddComponent<Common::UI::ColorPicker>();
  auto& picker = card.Owner().AddComponent<Common::UI::HsvColorPicker>();
  float top = Theme::Margin;
  PickingArea(picker, Area::SaturationValue, card.Owner(), "Saturation Value", top,
              {kSquareSide, kSquareSide}, {44.0f, 44.0f});
  // The running offset from the card's top edge grows by a row's height plus a Gap: the hue strip
  // starts at Margin + 600 + Gap, the alpha strip at Margin + 672 + 2 * Gap, the values at Margin
  // + 744 + 3 * Gap.
  top += kSquareSide + Theme::Gap;
  // The marker is 72 + 16 = 88 high, so it stands out 8 above and 8 below the strip.
  PickingArea(picker, Area::Hue, card.Owner(), "Hue", top, {kSquareSide, kStripHeight},
              {32.0f, kStripHeight + 16});
  top += kStripHeight + Theme::Gap;
  PickingArea(picker, Area::Alpha, card.Owner(), "Alpha", top, {kSquareSide, kStripHeight},
              {32.0f, kStripHeight + 16});
  top += kStripHeight + Theme::Gap;
  Engine::RectTransform& values =
      Widgets::Place(card.Owner(), "Values", {0.5f, 1.0f}, {0.0f, -top}, {kSquareSide, 64.0f});
  Engine::RectTransform& swatch =
      Widgets::Place(values.Owner(), "Swatch", {0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
  picker.SetSwatch(&Widgets::Fill(swatch.Owner(), Engine::Color::White, 12.0f, false));
  Engine::RectTransform& numbers = UiElements::Element(values.Owner(), "Numbers");
  // Starts at 72: the swatch's 56 and a space of 16.
  UiElements::Stretch(numbers, {0.0f, 0.0f}, {1.0f, 1.0f}, {72.0f, 0.0f}, {0.0f, 0.0f});
  picker.SetValuesLabel(
      &UiElements::AddText(numbers.Owner(), "", Theme::Caption, Engine::TextAnchor::MiddleLeft, Theme::Text));
  Engine::RectTransform& done = Widgets::Place(card.Owner(), "Done Button", {0.5f, 0.0f},
                                               {0.0f, Theme::Margin}, {kSquareSide, Theme::Touch});
  // The button only hides the overlay; it passes no colour on.
  UiElements::PillButton(done.Owner(), "OK", true)
      .OnClick()
      .Add([overlay = Engine::Ref<Engine::SceneObject>(&overlay.Owner())] {
        if (Engine::SceneObject* shown = overlay.Get()) shown->SetActive(false);
      });
  overlay.Owner().SetActive(false);
  return model;
}

}  // namespace

// The picker overlay is added after the sheet under the same root, which lays its scrim over the
// sheet. The panel component comes last, when the column for its fields and the picker are there
// to be handed over.
Common::UI::DebugPanel& DebugPanelBuilder::Build(Engine::SceneObject& parent) {
  Engine::RectTransform& root = UiElements::Element(parent, "Debug Panel");
  UiElements::Stretch(root);
  // Catches every press meant for the screen below.
  Widgets::Fill(root.Owner(), Theme::Scrim, 0.0f);
  Engine::RectTransform& sheet = UiElements::Element(root.Owner(), "Sheet");
  UiElements::Stretch(sheet, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Margin / 2, Theme::Margin / 2},
                      {-Theme::Margin / 2, -Theme::Margin / 2});
  Widgets::Fill(sheet.Owner(), Theme::Sheet, Theme::CardRadius);

  Engine::Button& close = Header(sheet.Owner(), "Debug");

  // The fields in one column, scrolling when they do not fit.
  Engine::RectTransform& view = UiElements::Element(sheet.Owner(), "Fields View");
  UiElements::Stretch(view, {0.0f, 0.0f}, {1.0f, 1.0f}, {Theme::Gap, Theme::Gap},
                      {-Theme::Gap, -Theme::Touch});
  view.Owner().AddComponent<Engine::RectMask>();
  // Catches the wheel and drags between the rows.
  Widgets::Fill(view.Owner(), Engine::Color::Clear, 0.0f);
  Engine::RectTransform& fields = UiElements::Element(view.Owner(), "Fields");
  UiElements::Stretch(fields, {0.0f, 1.0f}, {1.0f, 1.0f});
  // A strip of no height along the top edge with its pivot there, so the column grows downwards
  // and the first row stays at the top.
  fields.SetPivot({0.5f, 1.0f});
  auto& column = fields.Owner().AddComponent<Engine::VerticalLayoutGroup>();
  column.SetChildForceExpandHeight(false);
  // Gives the column the height its rows ask for. Without it the content would stay at height zero
  // and there would be nothing to scroll.
  fields.Owner().AddComponent<Engine::ContentSizeFitter>().SetVerticalFit(
      Engine::ContentSizeFitter::FitMode::PreferredSize);
  auto& scroll = view.Owner().AddComponent<Engine::ScrollRect>();
  scroll.SetContent(&fields);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(Engine::ScrollMovementType::Clamped);

  Common::UI::ColorPicker& picker = ColorPickerOverlay(root.Owner());
  auto& panel = root.Owner().AddComponent<Common::UI::DebugPanel>();
  panel.SetSlidersRoot(&fields);
  panel.SetColorPicker(&picker);
  close.OnClick().Add([self = Engine::Ref<Common::UI::DebugPanel>(&panel)] {
    if (Common::UI::DebugPanel* p = self.Get()) p->OnContinueButtonClick();
  });
  return panel;
}

Common::UI::CameraDebugPanel& DebugPanelBuilder::BuildCameraPanel(Engine::SceneObject& canvas,
                                                                  Common::DeviceCameraManager& camera) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::CameraDebugPanelName);
  UiElements::Stretch(root);
  // The live picture stays in view under it, so the values can be read against it; presses pass.
  Engine::RectTransform& card = UiElements::Element(root.Owner(), "Card");
  // The upper half of the screen: a dozen values a column, some of them two lines long.
  UiElements::Stretch(card, {0.0f, 0.5f}, {1.0f, 1.0f}, {Theme::Margin / 2, 0.0f},
                      {-Theme::Margin / 2, -Theme::Margin / 2});
  // Opaque: the values are small, and what lies under would show through them.
  Widgets::Fill(card.Owner(), {Theme::Sheet.r, Theme::Sheet.g, Theme::Sheet.b, 1.0f}, Theme::CardRadius);
  Engine::Button& close = Header(card.Owner(), "Camera");
  // The two numbers are fractions of the card's width, so 0 to 0.5 is the left half. The top inset
  // of Touch keeps the text below the header row.
  const auto column = [&](const char* name, float from, float to) -> Engine::Text& {
    Engine::RectTransform& area = UiElements::Element(card.Owner(), name);
    UiElements::Stretch(area, {from, 0.0f}, {to, 1.0f}, {Theme::Margin, Theme::Gap},
                        {-Theme::Gap, -Theme::Touch});
    return UiElements::AddText(area.Owner(), "", kValuesSize, Engine::TextAnchor::UpperLeft,
                               Theme::TextSecondary);
  };
  // The labels go to the camera manager, not to the panel component, which only takes care of
  // hiding.
  camera.SetCameraDesiredValuesDebugLabel(&column("Desired Values", 0.0f, 0.5f));
  camera.SetCameraCurrentValuesDebugLabel(&column("Current Values", 0.5f, 1.0f));
  auto& panel = root.Owner().AddComponent<Common::UI::CameraDebugPanel>();
  close.OnClick().Add([self = Engine::Ref<Common::UI::CameraDebugPanel>(&panel)] {
    if (Common::UI::CameraDebugPanel* p = self.Get()) p->Hide();
  });
  return panel;
}

void DebugPanelBuilder::BuildFpsPanel(Engine::SceneObject& canvas) {
  // The leading :: is needed: inside Vantori a plain Common means Vantori::Common, and this panel
  // lives in the global Common namespace.
  auto& panel = EmptyPanelBuilder::Build<::Common::Scripts::UI::Utils::FPSCounterPanel>(
      canvas, Common::UiConstants::DebugFpsCounterPanelName);
  // At the top in the middle, between the top bars' buttons, clear of every screen's controls.
  Engine::RectTransform& badge = Widgets::Place(panel.Owner(), "FPS Badge", {0.5f, 1.0f},
                                                {0.0f, -Theme::Margin + 12.0f}, {240.0f, 72.0f});
  Widgets::Fill(badge.Owner(), Theme::SurfaceStrong, 36.0f, false);
  panel.SetFpsText(&Widgets::Label(badge.Owner(), "FPS Text", "", Theme::Caption,
                                   Engine::TextAnchor::MiddleCenter, Theme::Text, true));
}

}  // namespace Vantori::Scene
