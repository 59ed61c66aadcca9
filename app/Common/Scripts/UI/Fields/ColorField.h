#pragma once

#include <functional>
#include <string>

#include "app/Common/Scripts/UI/Fields/ColorPicker.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Vantori::Common::UI {

// A debug field for a colour: a name label, a swatch that opens the shared picker and a label with
// the red, green and blue values. It follows the picker from SetData until it is destroyed and reports
// each picked colour through the callback given to SetData. The picker is not owned. Main thread only.
class ColorField : public Engine::Component {
 public:
  // Set by the template.
  void SetControls(Engine::Image* colorButton, Engine::Text* nameLabel, Engine::Text* rgbValuesLabel);
  Engine::Image* GetColorButton() const { return _colorButton.Get(); }
  Engine::Text* GetNameLabel() const { return _nameLabel.Get(); }
  Engine::Text* GetRgbValuesLabel() const { return _rgbValuesLabel.Get(); }

  // Shows the colour without reporting it and puts it into the picker (which may be null).
  void SetData(const std::string& name, Engine::Color color, std::function<void(Engine::Color)> callback,
               ColorPicker* colorPicker);
  // Bound to the swatch: shows the picker's overlay, the picker's parent object.
  void OnColorButtonClick();
  // Follows the picker.
  void OnColorChange(Engine::Color color);

 protected:
  void OnDestroy() override;

 private:
  void ShowColor(Engine::Color color);
  void StopListening();

  Engine::Ref<Engine::Image> _colorButton;
  Engine::Ref<Engine::Text> _nameLabel;
  Engine::Ref<Engine::Text> _rgbValuesLabel;
  std::function<void(Engine::Color)> _onValueChangeAction;
  Engine::Ref<ColorPicker> _colorPicker;
};

}  // namespace Vantori::Common::UI
