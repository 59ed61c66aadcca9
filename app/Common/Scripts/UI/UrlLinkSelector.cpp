/*
 * Turns clicks on a label's links into opened addresses and marks the text under the pointer. A
 * click resolves the link index at its position, passes the double-click check and ends in
 * OnLinkClicked. For hovering, the pointer events only set a flag, and the late update does the
 * work, first on the character, then on the word. Undoing a magnification relies on a copy of the
 * geometry taken when the label's text changes, so the component must have been enabled during
 * such a change. An index of -1 means none.
 */
#include "app/Common/Scripts/UI/UrlLinkSelector.h"

#include <algorithm>
#include <string>

#include "app/Common/Scripts/UI/UiConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEventData.h"

namespace Vantori::Common::UI {

namespace {

constexpr float kMagnification = 1.5f;
const Engine::Color kMagnifiedColour{1.0f, 1.0f, 192.0f / 255.0f, 1.0f};

bool ShiftHeld() {
  return Engine::Input::GetKey(Engine::KeyCode::LeftShift) ||
         Engine::Input::GetKey(Engine::KeyCode::RightShift);
}

// Alpha is scaled along with the colours. With a tint of 1.5, a channel of 0.5 becomes 0.75 and
// one of 0.8 stops at 1.
Engine::Color Tinted(Engine::Color colour, float tint) {
  const auto channel = [tint](float value) { return std::clamp(value * tint, 0.0f, 1.0f); };
  return {channel(colour.r), channel(colour.g), channel(colour.b), channel(colour.a)};
}

// The part must not be empty, or the loop would find it for ever. Taking "url=" out of
// "url=aurl=b" gives "ab".
std::string WithoutEvery(std::string text, const std::string& part) {
  for (std::size_t found = text.find(part); found != std::string::npos; found = text.find(part, found))
    text.erase(found, part.size());
  return text;
}

}  // namespace

void UrlLinkSelector::OnCreate() {
  _label = GetComponent<Engine::Text>();
}

void UrlLinkSelector::OnEnable() {
  Engine::Text::TextChanged().Add(this, &UrlLinkSelector::OnTextChanged);
}

void UrlLinkSelector::OnDisable() {
  Engine::Text::TextChanged().Remove(this, &UrlLinkSelector::OnTextChanged);
}

// The event is static and reports other labels too, so their changes are filtered out here.
void UrlLinkSelector::OnTextChanged(Engine::Text* text) {
  if (text != nullptr && text == _label.Get()) m_cachedMeshInfoVertexData = text->GetTextInfo();
}

void UrlLinkSelector::OnLinkClicked(int link) {
  Engine::Text* label = _label.Get();
  if (label == nullptr) return;
  const Engine::TextInfo& info = label->GetTextInfo();
  if (link < 0 || link >= static_cast<int>(info.links.size())) return;
  const std::string& id = info.links[static_cast<std::size_t>(link)].id;
  if (!id.starts_with(UiConstants::LinkUrlPrefix)) return;
  Engine::Application::OpenURL(WithoutEvery(id, UiConstants::LinkUrlPrefix));
}

void UrlLinkSelector::OnPointerEnter(Engine::PointerEventData& /*eventData*/) {
  isHoveringObject = true;
}

void UrlLinkSelector::OnPointerExit(Engine::PointerEventData& /*eventData*/) {
  isHoveringObject = false;
}

void UrlLinkSelector::OnPointerClick(Engine::PointerEventData& eventData) {
  Engine::Text* label = _label.Get();
  const int link = label ? label->LinkAt(eventData.position) : -1;
  if (link < 0) {
    m_selectedLink = -1;
    return;
  }
  if (link != m_selectedLink) m_selectedLink = -1;
  // With the protection on, clicks on links 2, 2, 3, 2 open 2, 3 and 2.
  if (_linkDoubleClickProtection && link == m_selectedLink) return;
  m_selectedLink = link;
  // A link under the point lies on the label's plane, so the point maps onto it.
  OnLinkClicked(link);
}

void UrlLinkSelector::OnLateUpdate() {
  if (!isHoveringObject) {
    if (m_lastIndex != -1) {
      RestoreCharacter(m_lastIndex);
      m_lastIndex = -1;
    }
    return;
  }
  const Engine::Vector2 pointer = Engine::Input::PointerPosition();
  const bool shift = ShiftHeld();
  // Magnify goes first because its restore writes a whole character and would overwrite a tint put
  // on in the same frame.
  Magnify(pointer, shift);
  TintWord(pointer, shift);
}

void UrlLinkSelector::Magnify(Engine::Vector2 pointer, bool shift) {
  Engine::Text* label = _label.Get();
  if (label == nullptr) return;
  const int index = label->CharacterAt(pointer);
  if (index == m_lastIndex) return;
  RestoreCharacter(m_lastIndex);
  m_lastIndex = -1;
  // Without Shift the index stays -1, so pressing Shift over a resting pointer still magnifies at
  // the next update.
  if (index < 0 || !shift) return;
  m_lastIndex = index;
  Engine::TextCharacter character = label->GetTextInfo().characters[static_cast<std::size_t>(index)];
  // Scaling about the midpoint of the diagonal keeps the character centred: with the middle at 14,
  // a corner at 10 moves to 8.
  const Engine::Vector2 middle = (character.corners[0] + character.corners[2]) * 0.5f;
  for (Engine::Vector2& corner : character.corners) corner = (corner - middle) * kMagnification + middle;
  character.topColor = character.bottomColor = kMagnifiedColour;
  character.drawOnTop = true;
  label->SetCharacterGeometry(index, character);
}

void UrlLinkSelector::TintWord(Engine::Vector2 pointer, bool shift) {
  Engine::Text* label = _label.Get();
  if (label == nullptr) return;
  const int word = label->WordAt(pointer);
  // A word is tinted once on entry, not again at each update while the pointer rests on it.
  if (m_selectedWord != -1 && word == m_selectedWord) return;
  // Leaving a word does not take its tint back.
  if (m_selectedWord != -1) m_selectedWord = -1;
  if (word < 0 || shift) return;
  m_selectedWord = word;
  const Engine::TextInfo& info = label->GetTextInfo();
  const Engine::TextWord range = info.words[static_cast<std::size_t>(word)];
  // The last character is included, so 4 to 6 tints three; a negative first character tints none.
  for (int i = range.firstCharacter; range.firstCharacter >= 0 && i <= range.lastCharacter; ++i) {
    Engine::TextCharacter character = info.characters[static_cast<std::size_t>(i)];
    character.topColor = Tinted(character.topColor, _clickedWordTint);
    character.bottomColor = Tinted(character.bottomColor, _clickedWordTint);
    label->SetCharacterGeometry(i, character);
  }
}

void UrlLinkSelector::RestoreCharacter(int index) {
  Engine::Text* label = _label.Get();
  if (label == nullptr || index < 0 || !m_cachedMeshInfoVertexData) return;
  const auto& cached = m_cachedMeshInfoVertexData->characters;
  // A text that has become shorter no longer holds the character.
  if (index >= static_cast<int>(cached.size()) ||
      index >= static_cast<int>(label->GetTextInfo().characters.size()))
    return;
  label->SetCharacterGeometry(index, cached[static_cast<std::size_t>(index)]);
}

// Hover work then waits for the next pointer enter, and the link opened last can open again
// despite the protection.
void UrlLinkSelector::Forget() {
  m_selectedWord = -1;
  m_selectedLink = -1;
  m_lastIndex = -1;
  isHoveringObject = false;
}

void UrlLinkSelector::OnPause(bool /*paused*/) {
  Forget();
}

void UrlLinkSelector::OnFocus(bool /*focused*/) {
  Forget();
}

}  // namespace Vantori::Common::UI
