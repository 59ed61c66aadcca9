/*
 * Edits a single run of text from keyboard and pointer input and shows it through a Text, a
 * placeholder and a caret graphic. The text is held as code points in chars_, where caret and
 * selection are indexes, and as UTF-8 in text_; Replace keeps the two in step. Typed keys and Set
 * both end in Replace, after passing through Accepts. Focus starts in ActivateInputField and ends
 * in EndEdit, and OnUpdate handles keys only between the two.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputFieldCaret.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Malformed bytes each become U+FFFD, so nothing typed vanishes silently.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the sequence length; 0 marks a byte that cannot start one, such as a
    // stray continuation byte.
    const std::size_t length = lead < 0x80           ? 1
                               : (lead >> 5) == 0x6  ? 2
                               : (lead >> 4) == 0xE  ? 3
                               : (lead >> 3) == 0x1E ? 4
                                                     : 0;
    bool valid = length > 0 && i + length <= text.size();
    char32_t c = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    for (std::size_t k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3F);
    }
    // Smallest code point allowed for each length, which rejects overlong forms: the bytes C0 80
    // decode to 0, below 0x80. Surrogates and values above 0x10FFFF are refused too.
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    valid = valid && c >= kSmallest[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    out.push_back(valid ? c : kReplacement);
    // After a bad sequence only one byte is skipped, so a valid character right behind it is still
    // read.
    i += valid ? length : 1;
  }
  return out;
}

std::string Encode(const std::u32string& chars) {
  std::string out;
  for (const char32_t c : chars) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

int Size(const std::u32string& chars) {
  return static_cast<int>(chars.size());
}

}  // namespace

void InputField::SetTextComponent(Text* text) {
  if (text == textComponent_.Get()) return;
  // The caret graphic belongs next to the text it follows.
  if (InputFieldCaret* caret = caretGraphic_.Get()) GetScene().Destroy(caret->Owner());
  // Dropped so that ShowCaret creates a new caret beside the new text if the field is focused.
  caretGraphic_ = nullptr;
  textComponent_ = text;
  ShowText();
  ShowCaret();
}

void InputField::SetPlaceholder(Text* placeholder) {
  placeholder_ = placeholder;
  ShowText();
}

void InputField::SetCharacterLimit(int limit) {
  characterLimit_ = std::max(0, limit);
  // The present text has to meet the new limit at once: "abcdef" with a limit of 4 becomes "abcd",
  // and subscribers are told.
  Replace(Filtered(chars_), true);
}

void InputField::SetContentType(InputContentType type) {
  contentType_ = type;
  Replace(Filtered(chars_), true);
}

void InputField::Set(std::string text, bool notify) {
  Replace(Filtered(Decode(text)), notify);
}

// Stores text that has already been filtered and refreshes what depends on it. Unchanged text
// neither redraws nor notifies.
void InputField::Replace(std::u32string chars, bool notify) {
  const bool changed = chars != chars_;
  chars_ = std::move(chars);
  text_ = Encode(chars_);
  // Shorter text may leave the caret or the anchor past its end, so both are pulled back before
  // anything uses them as indexes.
  caretPosition_ = std::clamp(caretPosition_, 0, Size(chars_));
  selectionAnchor_ = std::clamp(selectionAnchor_, 0, Size(chars_));
  if (!changed) return;
  ShowText();
  ShowCaret();
  if (notify) {
    const std::string value = text_;  // a subscriber may change the text again
    onValueChanged_.Raise(value);
  }
}

// Judges one character for insertion at `position`, where `chars` is the text without it and
// without any selection it would replace.
bool InputField::Accepts(char32_t c, int position, const std::u32string& chars) const {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return false;
  if (characterLimit_ > 0 && Size(chars) >= characterLimit_) return false;
  if (contentType_ == InputContentType::Standard) return true;
  const bool signed_ = !chars.empty() && chars.front() == U'-';
  if (position == 0 && signed_) return false;  // nothing goes before the sign
  if (c >= U'0' && c <= U'9') return true;
  // A second sign cannot get here at position 0, since the check above has already refused it.
  if (c == U'-') return position == 0;
  if (c == U'.')
    return contentType_ == InputContentType::DecimalNumber && chars.find(U'.') == std::u32string::npos;
  return false;
}

std::u32string InputField::Filtered(const std::u32string& chars) const {
  std::u32string kept;
  for (const char32_t c : chars) {
    // Tested against what has been kept so far, as if typed one by one: "1-2.3.4" as a decimal
    // number becomes "12.34", losing the misplaced sign and the second point.
    if (Accepts(c, Size(kept), kept)) kept.push_back(c);
  }
  return kept;
}

void InputField::SetCaretPosition(int position) {
  caretPosition_ = selectionAnchor_ = std::clamp(position, 0, Size(chars_));
  // Restarts the blink so the caret is visible right after it moves.
  blinkStart_ = Time::UnscaledSinceStart();
  ShowCaret();
}

void InputField::SelectAll() {
  selectionAnchor_ = 0;
  caretPosition_ = Size(chars_);
  ShowCaret();
}

void InputField::ActivateInputField() {
  // The focus check makes a repeated call harmless; otherwise it would overwrite the text saved
  // for Escape and select everything again.
  if (focused_ || !IsActiveAndEnabled() || !IsInteractable()) return;
  focused_ = true;
  textBeforeEdit_ = text_;
  blinkStart_ = Time::UnscaledSinceStart();
  SelectAll();
}

void InputField::DeactivateInputField() {
  EndEdit(true);
}

void InputField::EndEdit(bool releaseFocus) {
  if (!focused_) return;
  // Cleared before the selection is released and the event raised: if either leads back here, the
  // check above returns, so one edit raises one end event.
  focused_ = false;
  selectionAnchor_ = caretPosition_;
  ShowCaret();
  if (releaseFocus) {
    if (EventSystem* events = EventSystem::Current();
        events && events->CurrentSelectedGameObject() == &Owner())
      events->SetSelectedGameObject(nullptr);
  }
  const std::string value = text_;
  onEndEdit_.Raise(value);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
  if (!IsInteractable()) return;
  if (focused_) {
    if (Text* text = textComponent_.Get()) SetCaretPosition(text->CaretPositionAt(eventData.position));
    return;
  }
  // Selecting the object may already activate the field through OnSelect, in which case the call
  // below does nothing.
  if (EventSystem* events = EventSystem::Current()) events->SetSelectedGameObject(&Owner());
  ActivateInputField();  // when there is no event system, or it has not passed the focus on
}

void InputField::OnSelect(PointerEventData& /*eventData*/) {
  ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& /*eventData*/) {
  // The selection is already moving away, so it must not be cleared from here.
  EndEdit(false);
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  EndEdit(true);
}

void InputField::OnDestroy() {
  if (InputFieldCaret* caret = caretGraphic_.Get()) GetScene().Destroy(caret->Owner());
}

void InputField::OnUpdate() {
  Selectable::OnUpdate();
  if (!focused_) return;
  if (!IsInteractable()) {
    DeactivateInputField();
    return;
  }
  ProcessKeys();
  // The keys may have ended the edit, so the focus is checked again.
  if (focused_) ShowCaret();  // the blink
}

// Applies the frame's input to local copies and stores the result once, so several typed
// characters raise one change event. Characters come first, then erasing, then arrows, and Return
// or Escape last.
void InputField::ProcessKeys() {
  std::u32string next = chars_;
  int caret = caretPosition_;
  int anchor = selectionAnchor_;
  auto eraseSelection = [&](std::u32string& chars, int& at, int& other) {
    if (at == other) return false;
    const int low = std::min(at, other);
    chars.erase(static_cast<std::size_t>(low), static_cast<std::size_t>(std::abs(at - other)));
    at = other = low;
    return true;
  };
  for (const char32_t c : Decode(Input::InputString())) {
    // A character the field refuses leaves the selection in place.
    std::u32string trial = next;
    int at = caret;
    int other = anchor;
    // The selection is removed before the character is judged, because typing replaces it: a full
    // field of 4 characters, all selected, still accepts a new one.
    eraseSelection(trial, at, other);
    if (!Accepts(c, at, trial)) continue;
    trial.insert(trial.begin() + at, c);
    next = std::move(trial);
    caret = anchor = at + 1;
  }
  // With a selection the key erases just that; the short circuit then skips the single character
  // before the caret.
  if (Input::GetKeyDown(KeyCode::Backspace) && !eraseSelection(next, caret, anchor) && caret > 0) {
    next.erase(static_cast<std::size_t>(caret - 1), 1);
    anchor = --caret;
  }
  if (Input::GetKeyDown(KeyCode::Delete) && !eraseSelection(next, caret, anchor) && caret < Size(next)) {
    next.erase(static_cast<std::size_t>(caret), 1);
  }
  if (Input::GetKeyDown(KeyCode::LeftArrow)) {
    // An arrow collapses a selection to its edge instead of moving one step: with 2 to 5 selected,
    // left goes to 2 and right to 5.
    caret = anchor = caret != anchor ? std::min(caret, anchor) : std::max(0, caret - 1);
  }
  if (Input::GetKeyDown(KeyCode::RightArrow)) {
    caret = anchor = caret != anchor ? std::max(caret, anchor) : std::min(Size(next), caret + 1);
  }
  if (next != chars_ || caret != caretPosition_ || anchor != selectionAnchor_) {
    blinkStart_ = Time::UnscaledSinceStart();
    // Set before Replace, so a change subscriber sees the new caret and the clamp there works on
    // the new positions.
    caretPosition_ = caret;
    selectionAnchor_ = anchor;
    Replace(std::move(next), true);
    // Replace returns early when only the caret or selection moved, so the caret is shown from
    // here as well.
    ShowCaret();
  }
  if (Input::GetKeyDown(KeyCode::Return)) {
    DeactivateInputField();
  } else if (Input::GetKeyDown(KeyCode::Escape)) {
    // The old text is restored before the edit ends, so the end event reports it rather than the
    // abandoned text.
    Set(textBeforeEdit_, true);
    DeactivateInputField();
  }
}

void InputField::ShowText() {
  if (Text* text = textComponent_.Get()) {
    // The field edits plain text: markup typed in is shown as typed.
    text->SetSupportRichText(false);
    text->SetText(text_);
  }
  if (Text* placeholder = placeholder_.Get()) placeholder->SetEnabled(text_.empty());
}

// Creates the caret object on first need and returns the same one afterwards; null when there is
// no text to follow.
InputFieldCaret* InputField::EnsureCaretGraphic() {
  if (InputFieldCaret* caret = caretGraphic_.Get()) return caret;
  Text* text = textComponent_.Get();
  if (!text) return nullptr;
  SceneObject& textObject = text->Owner();
  SceneObject& object = GetScene().CreateObject(Owner().Name() + " Caret", textObject.Parent());
  object.SetSiblingIndex(textObject.GetTransform().GetSiblingIndex());
  object.AddComponent<RectTransform>();
  // The caret lies over the text; a layout group around the text must not make room for it.
  object.AddComponent<LayoutElement>().SetIgnoreLayout(true);
  InputFieldCaret& caret = object.AddComponent<InputFieldCaret>();
  caretGraphic_ = &caret;
  return &caret;
}

void InputField::ShowCaret() {
  // Only a focused field creates a caret; an unfocused one just clears a caret that already
  // exists.
  InputFieldCaret* graphic = focused_ ? EnsureCaretGraphic() : caretGraphic_.Get();
  if (!graphic) return;
  Text* text = textComponent_.Get();
  if (!focused_ || !text) {
    graphic->Show({}, selectionColor_, std::nullopt, caretColor_);
    return;
  }
  // The caret graphic keeps to the text's rectangle, so both share their coordinates.
  RectTransform* from = text->GetRectTransform();
  RectTransform* to = graphic->GetRectTransform();
  if (from && to) {
    // The text may have been moved to another parent since the caret was made, and the copied
    // anchors only mean the same under the same parent.
    if (graphic->Owner().Parent() != text->Owner().Parent())
      graphic->Owner().SetParent(text->Owner().Parent());
    to->SetAnchorMin(from->AnchorMin());
    to->SetAnchorMax(from->AnchorMax());
    to->SetPivot(from->Pivot());
    to->SetSizeDelta(from->SizeDelta());
    to->SetAnchoredPosition3D(from->AnchoredPosition3D());
    to->SetLocalRotation(from->LocalRotation());
    to->SetLocalScale(from->LocalScale());
  }
  std::vector<Rect> selection;
  std::optional<Rect> caret;
  if (HasSelection()) {
    // The caret can lie on either side of the anchor, so the two are put in order first. A
    // selection is shown in place of the caret.
    selection = text->SelectionRects(std::min(caretPosition_, selectionAnchor_),
                                     std::max(caretPosition_, selectionAnchor_));
  } else {
    // Blink cycles since the last restart; the caret shows in the first half of a cycle. At a rate
    // of 2, 0.6 seconds give 1.2 and it shows, 0.8 seconds give 1.6 and it does not. A rate of
    // zero or less keeps it steady.
    const float blinks = (Time::UnscaledSinceStart() - blinkStart_) * caretBlinkRate_;
    if (caretBlinkRate_ <= 0.0f || blinks - std::floor(blinks) < 0.5f) {
      const Rect at = text->CaretRect(caretPosition_);
      // Centred on the boundary between characters, whatever the caret's width.
      caret = Rect(at.x - caretWidth_ / 2.0f, at.y, caretWidth_, at.height);
    }
  }
  graphic->Show(std::move(selection), selectionColor_, caret, caretColor_);
}

}  // namespace Engine
