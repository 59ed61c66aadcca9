#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/SelectHandlers.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class InputFieldCaret;
class Text;

// What an input field accepts: anything printable, an integer with an optional leading minus, or a
// decimal number with one '.' as well.
enum class InputContentType { Standard, IntegerNumber, DecimalNumber };

// A one-line text input. A click focuses it (through the event system when there is one) and
// selects all of its text; a click on a focused field moves the caret there. While focused it takes
// the frame's typed text and the keys Backspace, Delete, Left, Right, Return (ends the edit) and
// Escape (puts back the text from before the edit and ends it). Its text component shows the text
// (without markup), the placeholder shows while the text is empty, and a caret graphic made just
// behind the text shows the caret and selection. Text set from code is cut to the character limit and
// to what the content type accepts. OnValueChanged carries each new text, OnEndEdit the text when an
// edit ends; SetTextWithoutNotify raises neither. Main thread only.
class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  const std::string& GetText() const { return text_; }
  void SetText(std::string text) { Set(std::move(text), true); }
  void SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

  Text* TextComponent() const { return textComponent_.Get(); }
  void SetTextComponent(Text* text);
  Text* Placeholder() const { return placeholder_.Get(); }
  void SetPlaceholder(Text* placeholder);
  // In code points; 0 means no limit.
  int CharacterLimit() const { return characterLimit_; }
  void SetCharacterLimit(int limit);
  InputContentType ContentType() const { return contentType_; }
  void SetContentType(InputContentType type);

  Color CaretColor() const { return caretColor_; }
  void SetCaretColor(Color color) { caretColor_ = color; }
  Color SelectionColor() const { return selectionColor_; }
  void SetSelectionColor(Color color) { selectionColor_ = color; }
  // Canvas units.
  float CaretWidth() const { return caretWidth_; }
  void SetCaretWidth(float width) { caretWidth_ = width; }
  // Blinks per second; 0 keeps the caret on.
  float CaretBlinkRate() const { return caretBlinkRate_; }
  void SetCaretBlinkRate(float rate) { caretBlinkRate_ = rate; }

  bool IsFocused() const { return focused_; }
  void ActivateInputField();
  // Ends the edit (raising OnEndEdit) if one is going on.
  void DeactivateInputField();
  // Code point positions; the selection runs between the anchor and the caret.
  int CaretPosition() const { return caretPosition_; }
  int SelectionAnchor() const { return selectionAnchor_; }
  void SetCaretPosition(int position);
  void SelectAll();

  Event<const std::string&>& OnValueChanged() { return onValueChanged_; }
  Event<const std::string&>& OnEndEdit() { return onEndEdit_; }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSelect(PointerEventData& eventData) override;
  void OnDeselect(PointerEventData& eventData) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  void OnUpdate() override;

 private:
  void Set(std::string text, bool notify);
  // Replaces the edited text (already checked) and shows it.
  void Replace(std::u32string chars, bool notify);
  bool Accepts(char32_t c, int position, const std::u32string& chars) const;
  std::u32string Filtered(const std::u32string& chars) const;
  void EndEdit(bool releaseFocus);
  void ProcessKeys();
  void Insert(char32_t c);
  void DeleteSelection();
  bool HasSelection() const { return caretPosition_ != selectionAnchor_; }
  void ShowText();
  void ShowCaret();
  InputFieldCaret* EnsureCaretGraphic();

  std::string text_;
  std::u32string chars_;
  Ref<Text> textComponent_;
  Ref<Text> placeholder_;
  Ref<InputFieldCaret> caretGraphic_;
  int characterLimit_ = 0;
  InputContentType contentType_ = InputContentType::Standard;
  Color caretColor_{0.196f, 0.196f, 0.196f, 1.0f};
  Color selectionColor_{0.659f, 0.808f, 1.0f, 0.753f};
  float caretWidth_ = 3.0f;
  float caretBlinkRate_ = 0.85f;
  bool focused_ = false;
  int caretPosition_ = 0;
  int selectionAnchor_ = 0;
  std::string textBeforeEdit_;
  float blinkStart_ = 0.0f;
  Event<const std::string&> onValueChanged_;
  Event<const std::string&> onEndEdit_;
};

}  // namespace Engine
