#include "app/Common/Scripts/UI/VideoSubtitlesLabel.h"

#include <algorithm>
#include <cstddef>

#include "engine/ui/RectTransform.h"

namespace Vantori::Common::UI {

namespace {

using Platform::MediaPlayerEventType;

struct Utf8Character {
  std::size_t bytes;
  int units;  // in UTF-16
};

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The character starting at `at`. A byte that starts no well-formed sequence counts as one byte and one
// unit, as its replacement character would, so a malformed text is still cut byte by byte.
Utf8Character CharacterAt(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  if (bytes == 1 || at + bytes > text.size()) return {1, 1};
  for (std::size_t i = 1; i < bytes; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return {1, 1};
  }
  return {bytes, bytes == 4 ? 2 : 1};
}

// The longest prefix of at most `units` UTF-16 units that ends between characters.
std::string_view CutToUnits(std::string_view text, int units) {
  std::size_t at = 0;
  int counted = 0;
  while (at < text.size()) {
    const Utf8Character next = CharacterAt(text, at);
    if (counted + next.units > units) break;
    counted += next.units;
    at += next.bytes;
  }
  return text.substr(0, at);
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

void VideoSubtitlesLabel::SetMaxCharacters(int maxCharacters) {
  _maxCharacters = std::clamp(maxCharacters, -1, MaxCharactersLimit);
}

void VideoSubtitlesLabel::ChangeMediaPlayer(Platform::MediaPlayer* player) {
  if (Platform::MediaPlayer* current = _mediaPlayer.Get()) {
    current->Events().Remove(this, &VideoSubtitlesLabel::HandleMediaPlayerEvents);
  }
  _mediaPlayer = nullptr;
  ShowText({});
  if (player) {
    player->Events().Add(this, &VideoSubtitlesLabel::HandleMediaPlayerEvents);
    _mediaPlayer = player;
  }
}

std::string VideoSubtitlesLabel::PrepareText(std::string_view text) const {
  // Cut first, on the raw markup: a cut inside a tag leaves it incomplete, shown as written.
  std::string prepared(_maxCharacters >= 0 ? CutToUnits(text, _maxCharacters) : text);
  ReplaceAll(prepared, "<font color=", "<color=");
  ReplaceAll(prepared, "</font>", "</color>");
  ReplaceAll(prepared, "<u>", "");
  ReplaceAll(prepared, "</u>", "");
  return prepared;
}

void VideoSubtitlesLabel::OnFirstFrame() {
  ChangeMediaPlayer(_mediaPlayer.Get());
}

void VideoSubtitlesLabel::OnEnable() {
  ShowText({});
}

void VideoSubtitlesLabel::OnUpdate() {
  UpdateBackgroundRect();
}

void VideoSubtitlesLabel::OnDisable() {
  ShowText({});
}

void VideoSubtitlesLabel::OnDestroy() {
  ChangeMediaPlayer(nullptr);
}

void VideoSubtitlesLabel::HandleMediaPlayerEvents(Platform::MediaPlayer* player, MediaPlayerEventType type,
                                                  Platform::MediaPlayerErrorCode) {
  switch (type) {
    case MediaPlayerEventType::Started:
    case MediaPlayerEventType::Closing:
      ShowText({});
      break;
    case MediaPlayerEventType::SubtitleChange:
      if (player) ShowText(PrepareText(player->CurrentSubtitleText()));
      break;
    default:
      break;
  }
}

void VideoSubtitlesLabel::ShowText(std::string text) {
  if (Engine::Text* label = _text.Get()) label->SetText(std::move(text));
  UpdateBackgroundRect();
}

void VideoSubtitlesLabel::UpdateBackgroundRect() {
  Engine::Image* background = _backgroundImage.Get();
  if (!background) return;
  Engine::Text* label = _text.Get();
  if (!label || label->GetText().empty()) {
    background->SetEnabled(false);
    return;
  }
  background->SetEnabled(true);
  Engine::RectTransform* from = label->GetRectTransform();
  Engine::RectTransform* box = background->GetRectTransform();
  if (!from || !box) return;
  // The label's rectangle, not its glyphs' extent: the box keeps its size from line to line.
  const Engine::Vector2 size = from->Size();
  box->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, size.x);
  box->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, size.y);
  box->SetAnchoredPosition(from->AnchoredPosition());
  const Engine::Vector2 padding(static_cast<float>(_backgroundHorizontalPadding),
                                static_cast<float>(_backgroundVerticalPadding));
  box->SetOffsetMin(box->OffsetMin() - padding);
  box->SetOffsetMax(box->OffsetMax() + padding);
}

}  // namespace Vantori::Common::UI
