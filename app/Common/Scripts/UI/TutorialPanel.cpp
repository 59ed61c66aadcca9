#include "app/Common/Scripts/UI/TutorialPanel.h"

#include <cctype>
#include <filesystem>

#include "app/Common/Scripts/Constants.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "platform/localization/Localization.h"

namespace Vantori::Common::UI {

using Platform::MediaPlayerEventType;

void TutorialPanel::PlayTurorial() {
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  // Shown without a video, the panel would wait for an end that never comes, and the first start
  // with it.
  if (!player || player->MediaPath().empty()) {
    Engine::Log::Warning("[TutorialPanel] There is no tutorial video to play; the tutorial is skipped");
    return;
  }
  player->Rewind();
  // A second play while one runs keeps a single subscription, so that one end hides the panel once.
  player->Events().Remove(this, &TutorialPanel::HandleMediaPlayerEvents);
  player->Events().Add(this, &TutorialPanel::HandleMediaPlayerEvents);
  player->Play();
  Show();
  UpdateSubtitlesAccordingToLanguage();
}

void TutorialPanel::UpdateSubtitlesAccordingToLanguage() {
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (!player) return;
  const std::string file =
      SubtitleFileName(player->MediaPath(), Platform::Localization::CurrentLanguageCode());
  const bool success = player->EnableSubtitles(file);
  Engine::Log::Info(Engine::Format("Subtitle Enable, success?: {0}", success));
}

void TutorialPanel::OnBackButtonClick() {
  StopAndHide();
}

std::string TutorialPanel::SubtitleFileName(std::string_view mediaPath, std::string_view languageCode) {
  std::string code(languageCode);
  for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::filesystem::path(mediaPath).stem().string() + Constants::SubtitleFileNameLanguageCodeSeparator +
         code + Constants::SubtitleFileExtension;
}

void TutorialPanel::ApplySubtitleLabelHeight() {
  Engine::Text* label = _subtitleLabel.Get();
  Engine::RectTransform* rect = label ? label->GetRectTransform() : nullptr;
  if (!rect) return;
  const float height = _lineMode == LineMode::ThreeLines ? _heightThreeLines : _heightTwoLines;
  rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, height);
}

void TutorialPanel::OnDestroy() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get())
    player->Events().Remove(this, &TutorialPanel::HandleMediaPlayerEvents);
}

void TutorialPanel::HandleMediaPlayerEvents(Platform::MediaPlayer*, MediaPlayerEventType type,
                                            Platform::MediaPlayerErrorCode error) {
  if (type == MediaPlayerEventType::FinishedPlaying) {
    StopAndHide();
  } else if (type == MediaPlayerEventType::Error) {
    // A video that breaks never finishes: close the tutorial as at its end, so the app goes on.
    Engine::Log::Warning(
        Engine::Format("[TutorialPanel] The tutorial video failed ({0}); closing the tutorial", error));
    StopAndHide();
  }
}

void TutorialPanel::StopAndHide() {
  if (Platform::MediaPlayer* player = _mediaPlayer.Get()) {
    player->Stop();
    player->Events().Remove(this, &TutorialPanel::HandleMediaPlayerEvents);
  }
  Hide();
}

}  // namespace Vantori::Common::UI
