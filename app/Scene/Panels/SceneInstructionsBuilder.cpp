/*
 * Describes a card with two alternative sets of numbered hints. Build creates no objects itself:
 * it returns a template that pairs a name with BuildPanel, which fills in the root object it is
 * given. BuildPanel sizes the card, calls Hints once for each set and hands both groups to the
 * SceneInstructionsPanel on the root. The card's height is worked out from the same constants that
 * Hints uses to place its rows, so the two must change together.
 */
#include "app/Scene/Panels/SceneInstructionsBuilder.h"

#include <string>
#include <vector>

#include "app/Common/Scripts/UI/MakeWayForSettings.h"
#include "app/Common/Scripts/UI/SceneInstructionsPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Panels/ScreenLayout.h"
#include "app/Scene/Widgets.h"
#include "engine/core/SceneObject.h"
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

constexpr float kPadding = 40.0f;
constexpr float kHeading = 72.0f;
constexpr float kHintHeight = 112.0f;
constexpr float kNumber = 64.0f;

// Builds one set: a bold heading and one row for each term, numbered from 1. The group fills the
// card inside its padding, so two sets in one card lie exactly on top of each other and are meant
// to be shown one at a time.
Engine::SceneObject& Hints(Engine::SceneObject& card, const char* name,
                           const std::vector<std::string>& terms) {
  Engine::RectTransform& group = UiElements::Element(card, name);
  UiElements::Stretch(group, {0.0f, 0.0f}, {1.0f, 1.0f}, {kPadding, kPadding}, {-kPadding, -kPadding});
  Engine::RectTransform& heading = UiElements::Element(group.Owner(), "Heading");
  UiElements::Stretch(heading, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -kHeading}, {0.0f, 0.0f});
  Widgets::Localize(
      UiElements::AddText(heading.Owner(), "", Theme::Label, Engine::TextAnchor::MiddleLeft, Theme::Text),
      UiConstants::SetSceneHeadingTerm)
      .SetBold(true);
  for (std::size_t i = 0; i < terms.size(); ++i) {
    // Measured down from the group's top, with 16 units between heading and rows. The three rows
    // start at 88, 200 and 312, and the last ends at 424.
    const float top = kHeading + 16.0f + static_cast<float>(i) * kHintHeight;
    Engine::RectTransform& row = UiElements::Element(group.Owner(), "Hint " + std::to_string(i + 1));
    UiElements::Stretch(row, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -top - kHintHeight}, {0.0f, -top});
    Engine::RectTransform& number =
        Widgets::Place(row.Owner(), "Number", {0.0f, 0.5f}, {0.0f, 0.0f}, {kNumber, kNumber});
    Widgets::Fill(number.Owner(), Theme::Accent, kNumber / 2, false);
    Widgets::Label(number.Owner(), "Text", std::to_string(i + 1), Theme::Caption,
                   Engine::TextAnchor::MiddleCenter, Theme::Background, true);
    Engine::RectTransform& text = UiElements::Element(row.Owner(), "Text");
    // The text starts 92 units in, past the 64 of the number's disc and a gap of 28.
    UiElements::Stretch(text, {0.0f, 0.0f}, {1.0f, 1.0f}, {kNumber + 28.0f, 0.0f}, {0.0f, 0.0f});
    Widgets::Localize(
        UiElements::AddText(text.Owner(), "", Theme::Body, Engine::TextAnchor::MiddleLeft, Theme::Text),
        std::string(terms[i]));
  }
  return group.Owner();
}

void BuildPanel(Engine::SceneObject& root) {
  // The root arrives as a plain scene object, so it gets its RectTransform before anything is laid
  // out inside it.
  UiElements::Stretch(root.AddComponent<Engine::RectTransform>());
  const Widgets::Areas area = Widgets::StretchedAreas(root, "Card Area", {0.0f, 0.0f}, {0.0f, 0.0f},
                                                      {0.0f, 0.0f}, {-ScreenLayout::SideRailWidth, 0.0f});
  // Must match the number of terms in each list below. A fourth term would put its row past the
  // card's bottom edge.
  constexpr int kHints = 3;
  // 80 of padding, 72 of heading, 16 of gap and 3 * 112 of rows make 504. Without the padding that
  // leaves 424, exactly where the last row ends.
  const float height = 2 * kPadding + kHeading + 16.0f + kHints * kHintHeight;
  // Hung from the top edge, one Gap below the space the top bar takes. The width is the same in
  // both orientations.
  Engine::RectTransform& card = Widgets::Place(area.portrait->Owner(), "Card", {0.5f, 1.0f},
                                               {0.0f, -ScreenLayout::TopBarHeight - Theme::Gap},
                                               {ScreenLayout::CardWidthLandscape, height});
  Widgets::Fill(card.Owner(), Theme::Surface, Theme::CardRadius, false);
  Widgets::Follow(card.Owner(), area);
  Widgets::AnimateIn(root, card.Owner(), {0.0f, 60.0f, 0.0f});
  Engine::SceneObject& plain = Hints(
      card.Owner(), "No Background Instructions",
      {UiConstants::SetSceneKeepCameraStillTerm, "SetSceneShutterWhileEmpty", "SetSceneStepInWithCloth"});
  Engine::SceneObject& picture =
      Hints(card.Owner(), "Background Instructions",
            {UiConstants::SetSceneKeepCameraStillTerm, "SetSceneStepOutAndShoot", "SetSceneStepBackIn"});
  auto& panel = root.AddComponent<Common::UI::SceneInstructionsPanel>();
  root.AddComponent<Common::UI::MakeWayForSettings>();
  // The panel needs both groups, as the two are left active here.
  panel.SetNoBackgroundInstructions(&plain);
  panel.SetBackgroundInstructions(&picture);
}

}  // namespace

Engine::Template SceneInstructionsBuilder::Build() {
  return {"Scene Instructions Panel", BuildPanel};
}

}  // namespace Vantori::Scene
