/*
 * Puts a player's picture and its subtitles under one parent. Three siblings are made in drawing
 * order: the picture stretched over the parent, the subtitle box, then the label. The same player
 * goes to the picture display and to the subtitle component, which also gets the text and the box
 * behind it. Opening and starting the video is left to the caller.
 */
#include "app/Scene/Panels/VideoViewBuilder.h"

#include "app/Common/Scripts/UI/VideoPlayerDisplay.h"
#include "app/Common/Scripts/UI/VideoSubtitlesLabel.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

namespace {

// Two lines of text near the bottom.
constexpr float kSubtitleWidth = 960.0f;
constexpr float kSubtitleHeight = 125.0f;
constexpr float kSubtitleMargin = 96.0f;

}  // namespace

Engine::Text& VideoViewBuilder::Build(Engine::SceneObject& parent, Platform::MediaPlayer& player) {
  Engine::RectTransform& display = Engine::UiElements::Element(parent, "Video Display");
  Engine::UiElements::Stretch(display);
  auto& picture = display.Owner().AddComponent<Common::UI::VideoPlayerDisplay>();
  picture.SetScaleMode(Common::UI::VideoPlayerDisplay::ScaleMode::ScaleToFit);
  // Neither the picture nor the box takes the pointer, so a full-screen video does not swallow
  // clicks meant for controls it covers.
  picture.SetRaycastTarget(false);
  picture.SetPlayer(&player);

  // The box behind the text comes first, so the text is drawn over it; it takes the label's size and
  // position, so both hang from the same anchor.
  Engine::RectTransform& box = Engine::UiElements::Element(parent, "Subtitle Background");
  auto& background = box.Owner().AddComponent<Engine::Image>();
  background.SetColor(Engine::Theme::Surface);
  background.SetRaycastTarget(false);
  Engine::RectTransform& label = Engine::UiElements::Element(parent, "Subtitles");
  // Anchor and pivot are both the parent's bottom centre, so the label's position is the gap under
  // its lower edge: it spans 96 to 221 units above the parent's bottom.
  for (Engine::RectTransform* rect : {&box, &label}) {
    rect->SetAnchorMin({0.5f, 0.0f});
    rect->SetAnchorMax({0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
  }
  label.SetSizeDelta({kSubtitleWidth, kSubtitleHeight});
  label.SetAnchoredPosition({0.0f, kSubtitleMargin});
  Engine::Text& text = Engine::UiElements::AddText(
      label.Owner(), "", Engine::Theme::Body, Engine::TextAnchor::MiddleCenter, Engine::Theme::Text, true);
  auto& subtitles = label.Owner().AddComponent<Common::UI::VideoSubtitlesLabel>();
  subtitles.SetText(&text);
  subtitles.SetBackgroundImage(&background);
  subtitles.SetPlayer(&player);
  return text;
}

}  // namespace Vantori::Scene
