/*
 * Keeps a slider, a text input and a callback in agreement on one integer. The slider works in
 * floats, so values are converted on the way in and out, while typed text is parsed straight to
 * int. Updates from one control to the other are silent, which prevents a second report.
 */
#include "app/Common/Scripts/UI/Fields/IntField.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Vantori::Common::UI {

namespace {

// The whole text as an integer, surrounding blanks and a leading '+' allowed.
std::optional<int> ParseInt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // from_chars accepts no leading '+', so "+7" is read as 7. The plus in "+-7" stays and makes the
  // parse fail.
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // "2.5" is refused because parsing stops at the point, and 3000000000 because it does not fit a
  // 32-bit int.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

void IntField::SetControls(Engine::Text* label, Engine::Slider* slider, Engine::InputField* inputField) {
  _label = label;
  _slider = slider;
  _inputField = inputField;
}

void IntField::SetData(const std::string& name, int min, int max, int value,
                       std::function<void(int)> callback) {
  if (Engine::Text* label = _label.Get()) label->SetText(name);
  if (Engine::Slider* slider = _slider.Get()) {
    slider->SetMinValue(static_cast<float>(min));
    slider->SetMaxValue(static_cast<float>(max));
  }
  // Runs before the new callback is stored and notifies nobody, so setting up a field reports no
  // change.
  SetValueWithoutNotify(value);
  _onValueChangeAction = std::move(callback);
}

void IntField::SetValueWithoutNotify(int value) {
  // A float holds integers exactly up to 16777216; above that the slider's position may be
  // rounded, while the text is made from the int itself.
  if (Engine::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(static_cast<float>(value));
  if (Engine::InputField* input = _inputField.Get())
    input->SetTextWithoutNotify(Engine::Format("{0}", value));
}

void IntField::OnValueChange(float value) {
  if (Engine::InputField* input = _inputField.Get())
    input->SetTextWithoutNotify(Engine::Format("{0}", value));
  // The cast drops any fraction, so the slider should be set to whole numbers, as the template
  // does.
  if (_onValueChangeAction) _onValueChangeAction(static_cast<int>(value));
}

void IntField::OnEndiEdit(const std::string& text) {
  const std::optional<int> value = ParseInt(text);
  if (!value) {
    Engine::Log::Error("[IntField] OnEndiEdit - \"" + text +
                       "\" is not an integer, the value stays as it was");
    return;
  }
  if (Engine::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(static_cast<float>(*value));
  // Reports the typed integer itself, so it is neither limited by the slider's range nor rounded
  // by its float.
  if (_onValueChangeAction) _onValueChangeAction(*value);
}

}  // namespace Vantori::Common::UI
