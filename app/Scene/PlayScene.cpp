/*
 * Creates the player and a canvas, lets the video view wire the two together, then opens the file
 * to play at once. Subtitles come last, since they are looked up only for a file that opened.
 */
#include "app/Scene/PlayScene.h"

#include <utility>

#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Scene/Panels/VideoViewBuilder.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/localization/Localization.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

PlayScene::PlayScene(Engine::Scene& scene, const std::string& file, bool stepped) {
  // The scene owns the component, so this plain pointer is good only as long as the scene keeps
  // the object.
  player_ = &scene.CreateObject("Video Player").AddComponent<Platform::MediaPlayer>();
  player_->SetWaitForDecoder(stepped);
  player_->SetAudioOutputEnabled(!stepped);

  Engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Engine::RectTransform>();
  canvas.AddComponent<Engine::Canvas>();
  VideoViewBuilder::Build(canvas, *player_);

  opened_ = player_->OpenMedia(file, true);
  if (!opened_) return;
  const std::string subtitleFile =
      Common::UI::TutorialPanel::SubtitleFileName(file, Platform::Localization::CurrentLanguageCode());
  // Most videos have none: only a file that is there is asked for.
  if (Engine::Resources::Exists(subtitleFile)) player_->EnableSubtitles(subtitleFile);
}

}  // namespace Vantori::Scene
