/*
 * Stores a new colour before raising the event, so listeners reading CurrentColor already see it.
 */
#include "app/Common/Scripts/UI/Fields/ColorPicker.h"

namespace Vantori::Common::UI {

void ColorPicker::SetColor(Engine::Color color) {
  if (_color == color) return;
  _color = color;
  _onColorChanged.Raise(color);
}

}  // namespace Vantori::Common::UI
