#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Vantori::Common::UI {

// A debug field for an on/off value: a name label and a toggle that reports each change through the
// callback given to SetData. Lives on the root of its template copy. Main thread only.
class BoolField : public Engine::Component {
 public:
  // Set by the template.
  void SetControls(Engine::Text* label, Engine::Toggle* toggle);
  Engine::Text* GetLabel() const { return _label.Get(); }
  Engine::Toggle* GetToggle() const { return _toggle.Get(); }

  // Shows the value without reporting it.
  void SetData(const std::string& name, bool value, std::function<void(bool)> callback);
  // Bound to the toggle's change.
  void OnValueChange(bool value);

 private:
  Engine::Ref<Engine::Text> _label;
  Engine::Ref<Engine::Toggle> _toggle;
  std::function<void(bool)> _onValueChangeAction;
};

}  // namespace Vantori::Common::UI
