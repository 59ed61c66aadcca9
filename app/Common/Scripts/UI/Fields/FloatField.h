#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace Vantori::Common::UI {

// A debug field for a decimal value: a name label, a slider over the range and a text input that
// shows the value with two decimals and takes a typed one (which may lie outside the range). Changes
// from either control are reported, unrounded, through the callback given to SetData. Main thread only.
class FloatField : public Engine::Component {
 public:
  // Set by the template.
  void SetControls(Engine::Text* label, Engine::Slider* slider, Engine::InputField* inputField);
  Engine::Text* GetLabel() const { return _label.Get(); }
  Engine::Slider* GetSlider() const { return _slider.Get(); }
  Engine::InputField* GetInputField() const { return _inputField.Get(); }

  // Shows the value without reporting it.
  void SetData(const std::string& name, float min, float max, float value,
               std::function<void(float)> callback);
  void SetValueWithoutNotify(float value);
  // Bound to the slider's change.
  void OnValueChange(float value);
  // Bound to the end of an edit of the input; text that is not a number is logged and ignored.
  void OnEndiEdit(const std::string& text);

 private:
  Engine::Ref<Engine::Text> _label;
  Engine::Ref<Engine::Slider> _slider;
  Engine::Ref<Engine::InputField> _inputField;
  std::function<void(float)> _onValueChangeAction;
};

}  // namespace Vantori::Common::UI
