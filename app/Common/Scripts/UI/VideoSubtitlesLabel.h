#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Common::UI {

// Shows a video player's current subtitle in a text label, over an optional background box that is the
// label's rectangle grown by the padding and is hidden while there is no text. The SubRip colour markup
// becomes the label's own; underline is dropped. The text is empty whenever the label is enabled or
// disabled, a playback starts or the player closes its media. Main thread only; holds no ownership.
class VideoSubtitlesLabel : public Engine::Component {
 public:
  static constexpr int MaxCharactersLimit = 1024;

  Platform::MediaPlayer* Player() const { return _mediaPlayer.Get(); }
  void SetPlayer(Platform::MediaPlayer* player) { ChangeMediaPlayer(player); }
  Engine::Text* Text() const { return _text.Get(); }
  void SetText(Engine::Text* text) { _text = text; }

  // Moves the subscription to another player, or to none, and clears the text.
  void ChangeMediaPlayer(Platform::MediaPlayer* player);

  // A subtitle as the label shows it: cut to the character limit, then its markup translated. The limit
  // counts 16-bit text units; a character that would be split by the cut is left out whole, so the
  // result is always valid UTF-8.
  std::string PrepareText(std::string_view text) const;

  // Set in the scene.
  Engine::Image* BackgroundImage() const { return _backgroundImage.Get(); }
  void SetBackgroundImage(Engine::Image* image) { _backgroundImage = image; }
  int BackgroundHorizontalPadding() const { return _backgroundHorizontalPadding; }
  void SetBackgroundHorizontalPadding(int padding) { _backgroundHorizontalPadding = padding; }
  int BackgroundVerticalPadding() const { return _backgroundVerticalPadding; }
  void SetBackgroundVerticalPadding(int padding) { _backgroundVerticalPadding = padding; }
  // Negative: no limit. Kept within -1..MaxCharactersLimit.
  int MaxCharacters() const { return _maxCharacters; }
  void SetMaxCharacters(int maxCharacters);

 protected:
  void OnFirstFrame() override;
  void OnEnable() override;
  void OnUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void HandleMediaPlayerEvents(Platform::MediaPlayer* player, Platform::MediaPlayerEventType type,
                               Platform::MediaPlayerErrorCode error);
  void ShowText(std::string text);
  void UpdateBackgroundRect();

  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
  Engine::Ref<Engine::Text> _text;
  Engine::Ref<Engine::Image> _backgroundImage;
  int _backgroundHorizontalPadding = 32;
  int _backgroundVerticalPadding = 16;
  int _maxCharacters = 256;
};

}  // namespace Vantori::Common::UI
