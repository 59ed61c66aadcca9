#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Vantori::Common::UI {

// A debug entry that is a button with a text: pressing it raises OnButtonPressedAction. Made
// non-interactable, it serves as a plain label. Main thread only.
class ButtonField : public Engine::Component {
 public:
  // Set by the template; either may be missing, and what it would show is then skipped.
  void SetControls(Engine::Button* button, Engine::Text* buttonText);
  Engine::Button* GetButton() const { return _button.Get(); }
  Engine::Text* GetButtonText() const { return _buttonText.Get(); }

  void SetText(const std::string& text);
  void SetInteractable(bool interactable);
  // Bound to the button's click.
  virtual void OnButtonPressed();

  Engine::Event<>& OnButtonPressedAction() { return _onButtonPressedAction; }

 private:
  Engine::Ref<Engine::Button> _button;
  Engine::Ref<Engine::Text> _buttonText;
  Engine::Event<> _onButtonPressedAction;
};

}  // namespace Vantori::Common::UI
