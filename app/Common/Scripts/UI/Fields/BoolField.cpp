/*
 * Links a label and a toggle to one stored callback, with missing controls skipped.
 */
#include "app/Common/Scripts/UI/Fields/BoolField.h"

#include <utility>

namespace Vantori::Common::UI {

void BoolField::SetControls(Engine::Text* label, Engine::Toggle* toggle) {
  _label = label;
  _toggle = toggle;
}

void BoolField::SetData(const std::string& name, bool value, std::function<void(bool)> callback) {
  if (Engine::Text* label = _label.Get()) label->SetText(name);
  // Set silently: a notifying change would reach OnValueChange while the callback of an earlier
  // SetData is still stored.
  if (Engine::Toggle* toggle = _toggle.Get()) toggle->SetIsOnWithoutNotify(value);
  _onValueChangeAction = std::move(callback);
}

void BoolField::OnValueChange(bool value) {
  if (_onValueChangeAction) _onValueChangeAction(value);
}

}  // namespace Vantori::Common::UI
