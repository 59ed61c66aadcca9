#include "app/Scene/PlayScene.h"

#include <utility>

#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/VideoPlayerDisplay.h"
#include "app/Common/Scripts/UI/VideoSubtitlesLabel.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

namespace {

// In the canvas's units (a 1080 x 1920 reference): two lines of text near the bottom.
constexpr float kSubtitleWidth = 960.0f;
constexpr float kSubtitleHeight = 125.0f;
constexpr float kSubtitleMargin = 96.0f;
constexpr float kSubtitleFontSize = 40.0f;

Engine::RectTransform& Element(Engine::SceneObject& parent, std::string name) {
  Engine::SceneObject& object = parent.GetScene().CreateObject(std::move(name), &parent);
  return object.AddComponent<Engine::RectTransform>();
}

void Stretch(Engine::RectTransform& rect, Engine::Vector2 min, Engine::Vector2 max) {
  rect.SetAnchorMin(min);
  rect.SetAnchorMax(max);
  rect.SetOffsetMin({0.0f, 0.0f});
  rect.SetOffsetMax({0.0f, 0.0f});
}

}  // namespace

PlayScene::PlayScene(Engine::Scene& scene, const std::string& file, bool stepped) {
  player_ = &scene.CreateObject("Video Player").AddComponent<Platform::MediaPlayer>();
  player_->SetWaitForDecoder(stepped);
  player_->SetAudioOutputEnabled(!stepped);

  Engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Engine::RectTransform>();
  canvas.AddComponent<Engine::Canvas>();
  Engine::RectTransform& display = Element(canvas, "Video Display");
  Stretch(display, {0.0f, 0.0f}, {1.0f, 1.0f});
  auto& picture = display.Owner().AddComponent<Common::UI::VideoPlayerDisplay>();
  picture.SetScaleMode(Common::UI::VideoPlayerDisplay::ScaleMode::ScaleToFit);
  picture.SetRaycastTarget(false);

  // The box behind the text comes first, so the text is drawn over it; it takes the label's size and
  // position, so both hang from the same anchor.
  Engine::RectTransform& box = Element(canvas, "Subtitle Background");
  auto& background = box.Owner().AddComponent<Engine::Image>();
  background.SetColor({0.0f, 0.0f, 0.0f, 0.6f});
  background.SetRaycastTarget(false);
  Engine::RectTransform& label = Element(canvas, "Subtitles");
  for (Engine::RectTransform* rect : {&box, &label}) {
    rect->SetAnchorMin({0.5f, 0.0f});
    rect->SetAnchorMax({0.5f, 0.0f});
    rect->SetPivot({0.5f, 0.0f});
  }
  label.SetSizeDelta({kSubtitleWidth, kSubtitleHeight});
  label.SetAnchoredPosition({0.0f, kSubtitleMargin});
  auto& text = label.Owner().AddComponent<Engine::Text>();
  text.SetFontSize(kSubtitleFontSize);
  text.SetAlignment(Engine::TextAnchor::MiddleCenter);
  text.SetRaycastTarget(false);
  auto& subtitles = label.Owner().AddComponent<Common::UI::VideoSubtitlesLabel>();
  subtitles.SetText(&text);
  subtitles.SetBackgroundImage(&background);

  opened_ = player_->OpenMedia(file, true);
  picture.SetPlayer(player_);
  subtitles.SetPlayer(player_);
  if (!opened_) return;
  const std::string subtitleFile = Common::UI::TutorialPanel::SubtitleFileName(
      file, Platform::Localization::CurrentLanguageCode());
  // Most videos have none: only a file that is there is asked for.
  if (Engine::Resources::Exists(subtitleFile)) player_->EnableSubtitles(subtitleFile);
}

}  // namespace Vantori::Scene
