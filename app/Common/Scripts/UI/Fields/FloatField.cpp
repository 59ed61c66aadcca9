/*
 * Keeps a slider, a text input and a callback in agreement on one float. A slider move rewrites
 * the text, and a finished edit is parsed and moves the slider. Both update the other control
 * silently, so one change does not come back as a second one.
 */
#include "app/Common/Scripts/UI/Fields/FloatField.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace Vantori::Common::UI {

namespace {

constexpr const char* kValueFormat = "{0:0.00}";

// The whole text as a finite number, surrounding blanks and a leading '+' allowed; an infinity or NaN
// would reach the tuned value unchecked.
std::optional<float> ParseFloat(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
  // from_chars accepts no leading '+', so one is dropped: "+1.5" is read as 1.5. "+-5" keeps its
  // plus and is refused, as is a lone "+".
  if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
  float value = 0.0f;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking the end refuses partly numeric text: "12abc" stops at 'a'. Numbers too large for a
  // float fail through the error code.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void FloatField::SetControls(Engine::Text* label, Engine::Slider* slider, Engine::InputField* inputField) {
  _label = label;
  _slider = slider;
  _inputField = inputField;
}

void FloatField::SetData(const std::string& name, float min, float max, float value,
                         std::function<void(float)> callback) {
  if (Engine::Text* label = _label.Get()) label->SetText(name);
  if (Engine::Slider* slider = _slider.Get()) {
    // The range goes in before the value, so the value is placed against the new limits and not
    // those of an earlier SetData.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
  }
  SetValueWithoutNotify(value);
  _onValueChangeAction = std::move(callback);
}

void FloatField::SetValueWithoutNotify(float value) {
  if (Engine::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(value);
  if (Engine::InputField* input = _inputField.Get())
    input->SetTextWithoutNotify(Engine::Format(kValueFormat, value));
}

void FloatField::OnValueChange(float value) {
  // The text is a rounded view: 1.234 shows as "1.23" while the callback below gets 1.234.
  if (Engine::InputField* input = _inputField.Get())
    input->SetTextWithoutNotify(Engine::Format(kValueFormat, value));
  if (_onValueChangeAction) _onValueChangeAction(value);
}

void FloatField::OnEndiEdit(const std::string& text) {
  const std::optional<float> value = ParseFloat(text);
  if (!value) {
    Engine::Log::Error("[FloatField] OnEndiEdit - \"" + text +
                       "\" is not a number, the value stays as it was");
    return;
  }
  // A notifying set would run OnValueChange, which would rewrite the typed text and call the
  // callback an extra time.
  if (Engine::Slider* slider = _slider.Get()) slider->SetValueWithoutNotify(*value);
  // Passes on the parsed number, not the slider's: with a range of 0 to 10, a typed 15 is reported
  // as 15.
  if (_onValueChangeAction) _onValueChangeAction(*value);
}

}  // namespace Vantori::Common::UI
