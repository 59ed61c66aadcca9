/*
 * Builds the tutorial screen around a video view and opens the tutorial video in the player it is
 * given. The same player goes to the view and to the TutorialPanel, which also receives the view's
 * subtitle label. The on-screen back button and the Android back button share one handler.
 */
#include "app/Scene/Panels/TutorialPanelBuilder.h"

#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Scene/Panels/VideoViewBuilder.h"
#include "app/Scene/Widgets.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiElements.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

using Engine::Theme;
using Engine::UiElements;

Common::UI::TutorialPanel& TutorialPanelBuilder::Build(Engine::SceneObject& canvas,
                                                       Platform::MediaPlayer& player) {
  Engine::RectTransform& root = UiElements::Element(canvas, Common::UiConstants::TutorialPanelName);
  UiElements::Stretch(root);
  // Swallows clicks, so nothing under the tutorial reacts while it plays.
  Widgets::Fill(root.Owner(), Theme::Background, 0.0f);
  Engine::Text& subtitles = VideoViewBuilder::Build(root.Owner(), player);

  auto& panel = root.Owner().AddComponent<Common::UI::TutorialPanel>();
  panel.SetMediaPlayer(&player);
  panel.SetSubtitleLabel(&subtitles);
  // Works on the label, so it has to come after SetSubtitleLabel.
  panel.ApplySubtitleLabelHeight();
  Engine::Ref<Common::UI::TutorialPanel> self = &panel;
  // One handler for both ways out, so they can't drift apart. It does nothing once the panel no
  // longer exists.
  auto leave = [self] {
    if (Common::UI::TutorialPanel* tutorial = self.Get()) tutorial->OnBackButtonClick();
  };
  root.Owner().AddComponent<Common::UI::AndroidBackButtonBehaviour>().OnBackButtonPressed().Add(leave);

  Widgets::IconButton(root.Owner(), "Back Button", "arrow_back", {0.0f, 1.0f},
                      {Theme::Margin, -Theme::Margin}, Theme::Touch, Theme::Surface)
      .OnClick()
      .Add(leave);

  // A missing file ends the test before OpenMedia is tried. Either failure only logs a warning,
  // and the caller still gets a fully built panel.
  const auto video = Engine::Resources::PathOf(VideoFile);
  if (!video || !player.OpenMedia(video->string(), false))
    Engine::Log::Warning("[Solvey] The tutorial video could not be opened; the tutorial is skipped");
  return panel;
}

}  // namespace Vantori::Scene
