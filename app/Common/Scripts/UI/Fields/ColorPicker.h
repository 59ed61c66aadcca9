#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vantori::Common::UI {

// The colour picker the debug panel's colour fields share: the current colour and its change event.
// It has no picking surface yet; whatever picks a colour calls SetColor. Main thread only.
class ColorPicker : public Engine::Component {
 public:
  Engine::Color CurrentColor() const { return _color; }
  // Raises OnColorChanged when the colour differs from the current one.
  void SetColor(Engine::Color color);
  void SetColorWithoutNotify(Engine::Color color) { _color = color; }

  Engine::Event<Engine::Color>& OnColorChanged() { return _onColorChanged; }

 private:
  Engine::Color _color = Engine::Color::White;
  Engine::Event<Engine::Color> _onColorChanged;
};

}  // namespace Vantori::Common::UI
