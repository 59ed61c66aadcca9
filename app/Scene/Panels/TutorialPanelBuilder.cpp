/*
 * Puts the tutorial screen together: a black root, the video view, the panel component and a back
 * button in the top left corner. The panel is handed the player and the subtitle label that the
 * video view returns, and the video file is opened last, once what shows it is wired. The button
 * and the phone's back key share one handler.
 */
#include "app/Scene/Panels/TutorialPanelBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Panels/VideoViewBuilder.h"
#include "app/Scene/SceneElements.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiElements.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

namespace {

constexpr float kBackSize = 140.0f;
constexpr float kBackMargin = 40.0f;

}  // namespace

Common::UI::TutorialPanel& TutorialPanelBuilder::Build(Engine::SceneObject& canvas,
                                                       Platform::MediaPlayer& player) {
  Engine::RectTransform& root = Engine::UiElements::Element(canvas, Common::UiConstants::TutorialPanelName);
  Engine::UiElements::Stretch(root);
  // Swallows clicks, so nothing under the tutorial reacts while it plays.
  root.Owner().AddComponent<Engine::Image>().SetColor(Engine::Color::Black);
  Engine::Text& subtitles = VideoViewBuilder::Build(root.Owner(), player);

  auto& panel = root.Owner().AddComponent<Common::UI::TutorialPanel>();
  panel.SetMediaPlayer(&player);
  panel.SetSubtitleLabel(&subtitles);
  panel.ApplySubtitleLabelHeight();
  // Holds the panel through a Ref, which turns null once the panel is gone, so a late press does
  // nothing.
  Engine::Ref<Common::UI::TutorialPanel> self = &panel;
  auto leave = [self] {
    if (Common::UI::TutorialPanel* tutorial = self.Get()) tutorial->OnBackButtonClick();
  };
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>().OnBackButtonPressed().Add(leave);

  Engine::RectTransform& back = Engine::UiElements::Element(root.Owner(), "Back Button");
  back.SetAnchorMin({0.0f, 1.0f});
  back.SetAnchorMax({0.0f, 1.0f});
  back.SetPivot({0.0f, 1.0f});
  // Anchors and pivot are the top left corner and y points up, so the negative y moves the button
  // down: it covers 40 to 180 from the left and from the top.
  back.SetAnchoredPosition({kBackMargin, -kBackMargin});
  back.SetSizeDelta({kBackSize, kBackSize});
  auto& disc = back.Owner().AddComponent<Engine::Image>();
  disc.SetColor({0.0f, 0.0f, 0.0f, 0.45f});
  disc.SetCornerRadius(kBackSize / 2);
  Engine::Text& arrow =
      SceneElements::Label(back.Owner(), "Icon", "arrow_back", 80.0f, {0.0f, 0.0f}, {kBackSize, kBackSize});
  arrow.SetFont(Engine::TextSettings::IconFont);
  arrow.SetColor(Engine::Color::White);
  back.Owner().AddComponent<Engine::Button>().OnClick().Add(leave);

  // A missing path stops at the first test, before it is dereferenced; that and a failed open both
  // end in a warning, and the panel is returned either way.
  const auto video = Engine::Resources::PathOf(VideoFile);
  if (!video || !player.OpenMedia(video->string(), false))
    Engine::Log::Warning("[Solvey] The tutorial video could not be opened; the tutorial is skipped");
  return panel;
}

}  // namespace Vantori::Scene
