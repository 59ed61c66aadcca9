/*
 * Passes a button press on as an event and forwards text and interactable state to whichever
 * controls exist.
 */
#include "app/Common/Scripts/UI/Fields/ButtonField.h"

namespace Vantori::Common::UI {

void ButtonField::SetControls(Engine::Button* button, Engine::Text* buttonText) {
  _button = button;
  _buttonText = buttonText;
}

void ButtonField::SetText(const std::string& text) {
  if (Engine::Text* label = _buttonText.Get()) label->SetText(text);
}

void ButtonField::SetInteractable(bool interactable) {
  if (Engine::Button* button = _button.Get()) button->SetInteractable(interactable);
}

void ButtonField::OnButtonPressed() {
  // An override has to call this version, or listeners of the event hear nothing.
  _onButtonPressedAction.Raise();
}

}  // namespace Vantori::Common::UI
