#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Common::UI {

// The full-screen tutorial video with subtitles in the user's language. It is shown only by
// PlayTurorial and hidden only when the video ends (or breaks) or the user goes back; whoever waits for
// the tutorial watches the panel's object become inactive. Main thread only.
class TutorialPanel : public AbstractPanel {
 public:
  // How many subtitle lines the label is sized for.
  enum class LineMode : std::int32_t { TwoLines = 0, ThreeLines = 1 };

  // From the start, shown, with the subtitles of the current language. Without a player, or with no
  // video open in it, there is nothing to play: the panel stays hidden, so that no one waits for an end
  // that never comes.
  void PlayTurorial();
  // Hands the player the subtitle file of the current language, at the top of the asset folder, named
  // after the video ("Tutorial.mp4" in English: "Tutorial_en.srt"), and logs whether it took it.
  void UpdateSubtitlesAccordingToLanguage();
  // Bound to the panel's back control.
  void OnBackButtonClick();

  // The subtitle file for a video and a language code: the video's name without folders and
  // extension, the separator, the lower-cased code and the subtitle extension.
  static std::string SubtitleFileName(std::string_view mediaPath, std::string_view languageCode);

  // Sizes the subtitle label for the line mode, keeping its width; the scene builder calls it after
  // changing the line mode or the heights.
  void ApplySubtitleLabelHeight();

  // Set in the scene.
  Platform::MediaPlayer* MediaPlayer() const { return _mediaPlayer.Get(); }
  void SetMediaPlayer(Platform::MediaPlayer* player) { _mediaPlayer = player; }
  Engine::Text* SubtitleLabel() const { return _subtitleLabel.Get(); }
  void SetSubtitleLabel(Engine::Text* label) { _subtitleLabel = label; }
  LineMode GetLineMode() const { return _lineMode; }
  void SetLineMode(LineMode mode) { _lineMode = mode; }
  float HeightTwoLines() const { return _heightTwoLines; }
  void SetHeightTwoLines(float height) { _heightTwoLines = height; }
  float HeightThreeLines() const { return _heightThreeLines; }
  void SetHeightThreeLines(float height) { _heightThreeLines = height; }

 protected:
  void OnDestroy() override;

 private:
  void HandleMediaPlayerEvents(Platform::MediaPlayer* player, Platform::MediaPlayerEventType type,
                               Platform::MediaPlayerErrorCode error);
  void StopAndHide();

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  Engine::Ref<Engine::Text> _subtitleLabel;
  LineMode _lineMode = LineMode::TwoLines;
  float _heightTwoLines = 85.0f;
  float _heightThreeLines = 125.0f;
};

}  // namespace Vantori::Common::UI
