/*
 * Shows a colour as a swatch and as text, and keeps both in step with a picker it subscribes to.
 * SetData moves the subscription to the given picker, after which a picked colour arrives in
 * OnColorChange, is shown and goes on to the callback. The subscription ends in OnDestroy or at
 * the next SetData.
 */
#include "app/Common/Scripts/UI/Fields/ColorField.h"

#include <utility>

#include "engine/core/Format.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Common::UI {

void ColorField::SetControls(Engine::Image* colorButton, Engine::Text* nameLabel,
                             Engine::Text* rgbValuesLabel) {
  _colorButton = colorButton;
  _nameLabel = nameLabel;
  _rgbValuesLabel = rgbValuesLabel;
}

void ColorField::SetData(const std::string& name, Engine::Color color,
                         std::function<void(Engine::Color)> callback, ColorPicker* colorPicker) {
  if (Engine::Text* label = _nameLabel.Get()) label->SetText(name);
  ShowColor(color);
  _onValueChangeAction = std::move(callback);
  // Has to run before _colorPicker is replaced, as it unsubscribes from the picker stored there.
  // It also keeps a repeated SetData with the same picker from subscribing twice.
  StopListening();
  _colorPicker = colorPicker;
  if (colorPicker) {
    // Silently: the other colour fields follow the picker too, and must not take this field's value.
    colorPicker->SetColorWithoutNotify(color);
    colorPicker->OnColorChanged().Add(this, &ColorField::OnColorChange);
  }
}

void ColorField::OnColorButtonClick() {
  ColorPicker* picker = _colorPicker.Get();
  if (!picker) return;
  if (Engine::SceneObject* overlay = picker->Owner().Parent()) overlay->SetActive(true);
}

void ColorField::OnColorChange(Engine::Color color) {
  ShowColor(color);
  if (_onValueChangeAction) _onValueChangeAction(color);
}

void ColorField::OnDestroy() {
  // The picker is shared and can outlive this field, so its event must not keep a handler on it.
  StopListening();
}

void ColorField::ShowColor(Engine::Color color) {
  if (Engine::Image* swatch = _colorButton.Get()) swatch->SetColor(color);
  if (Engine::Text* values = _rgbValuesLabel.Get())
    values->SetText(Engine::Format("R:{0:0.00} G:{1:0.00} B:{2:0.00}", color.r, color.g, color.b));
}

void ColorField::StopListening() {
  if (ColorPicker* picker = _colorPicker.Get())
    picker->OnColorChanged().Remove(this, &ColorField::OnColorChange);
}

}  // namespace Vantori::Common::UI
