/*
 * Builds two cards that float in the middle of the screen from the same helpers for the card, its
 * text bands and its button. The generic alert puts a scrim over the whole screen and leaves its
 * title and message empty, giving both labels to its panel component; its button reports back to
 * that component. The keep-still alert has no scrim and no button, and its text is fixed here by a
 * translation term.
 */
#include "app/Scene/Panels/MessageCardBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/MessageCardPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/localization/Localization.h"

namespace Vantori::Scene {

namespace {

using Common::UiConstants;
using Engine::Theme;
using Engine::UiElements;

constexpr float kCardWidth = 840.0f;
constexpr float kButtonWidth = 480.0f;

// Both cards share the width and the centred place and differ only in height. Heights are fixed,
// so a caller has to make its bands fit: nothing here grows with the text.
Engine::RectTransform& Card(Engine::SceneObject& root, float height) {
  Engine::RectTransform& card =
      Widgets::Place(root, "Card", {0.5f, 0.5f}, {0.0f, 0.0f}, {kCardWidth, height});
  Widgets::Fill(card.Owner(), Theme::Sheet, Theme::CardRadius);
  Widgets::AnimateIn(root, card.Owner(), {0.0f, -60.0f, 0.0f});
  return card;
}

// An accent pill named with the translation of `term`.
Engine::Button& PillButton(Engine::SceneObject& parent, const char* name, const std::string& term) {
  // Anchored to the bottom edge and raised by Margin; at 480 wide it leaves 180 free on each side
  // of the 840 card.
  Engine::RectTransform& rect =
      Widgets::Place(parent, name, {0.5f, 0.0f}, {0.0f, Theme::Margin}, {kButtonWidth, Theme::Touch});
  Widgets::Fill(rect.Owner(), Theme::Accent, Theme::Touch / 2);
  // The label is created empty and gets its words from the translation term, so the text belongs
  // in the term and not here.
  Widgets::Localize(Widgets::Label(rect.Owner(), "Label", "", Theme::Label, Engine::TextAnchor::MiddleCenter,
                                   Theme::Background, true, 24.0f),
                    term);
  Widgets::ScaleWhilePressed(rect.Owner());
  return rect.Owner().AddComponent<Engine::Button>();
}

// Takes distances measured down from the card's top and turns them into offsets, which count
// upwards. The alert's message, with top Margin + 100 and height 200, spans -Margin - 300 to
// -Margin - 100.
Engine::Text& TextBand(Engine::SceneObject& card, const char* name, float top, float height, float size,
                       Engine::Color colour) {
  Engine::RectTransform& band = UiElements::Element(card, name);
  UiElements::Stretch(band, {0.0f, 1.0f}, {1.0f, 1.0f}, {Theme::Margin, -top - height},
                      {-Theme::Margin, -top});
  return UiElements::AddText(band.Owner(), "", size, Engine::TextAnchor::MiddleCenter, colour);
}

// One tile of the background picker: a toggle with the picture fitted inside it.
}  // namespace

void MessageCardBuilder::BuildAlert(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, UiConstants::AlertPanelName);
  UiElements::Stretch(root);
  Widgets::Fill(root.Owner(), Theme::Scrim, 0.0f);
  Engine::RectTransform& card = Card(root.Owner(), 560.0f);
  Engine::Text& title = TextBand(card.Owner(), "Title", Theme::Margin, 90.0f, Theme::Title, Theme::Text);
  title.SetBold(true);
  // The title ends at Margin + 90, so the message begins 10 below it.
  Engine::Text& message =
      TextBand(card.Owner(), "Message", Theme::Margin + 100.0f, 200.0f, Theme::Body, Theme::TextSecondary);
  auto& panel = root.Owner().AddComponent<Common::UI::MessageCardPanel>();
  panel.SetLabels(&title, &message);
  PillButton(card.Owner(), "Close Button", UiConstants::ButtonContinueTerm)
      .OnClick()
      .Add([self = Engine::Ref<Common::UI::MessageCardPanel>(&panel)] {
        // The look-up through the Ref comes first because the button's callback may outlast the
        // panel.
        if (Common::UI::MessageCardPanel* p = self.Get()) p->OnButtonClick();
      });
}

void MessageCardBuilder::BuildStillCameraAlert(Engine::SceneObject& canvas) {
  Engine::RectTransform& root = UiElements::Element(canvas, UiConstants::StillCameraAlertPanelName);
  UiElements::Stretch(root);
  Engine::RectTransform& card = Card(root.Owner(), 420.0f);
  Engine::RectTransform& icon = Widgets::Place(card.Owner(), "Icon", {0.5f, 1.0f}, {0.0f, -Theme::Margin},
                                               {Theme::IconLarge * 1.5f, Theme::IconLarge * 1.5f});
  Widgets::Glyph(icon.Owner(), "front_hand", Theme::IconLarge * 1.4f, Theme::Warning);
  // Ends at Margin + 340 in a card of 420, which leaves 80 - Margin below the text.
  Engine::Text& text =
      TextBand(card.Owner(), "Text", Theme::Margin + 170.0f, 170.0f, Theme::Label, Theme::Text);
  Widgets::Localize(text, UiConstants::AlertKeepCameraStill);
  text.SetBold(true);
  // The recording screen hides the alert when the scene starts, before the alert's own first frame; a
  // panel that starts hidden would hide itself again on the first frame after its first showing, so
  // this one starts shown and is hidden from outside.
  root.Owner().AddComponent<Common::UI::StillCameraPanel>().SetStartsHidden(false);
}

}  // namespace Vantori::Scene
