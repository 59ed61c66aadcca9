#pragma once

#include <string_view>

#include "engine/core/Template.h"

namespace Vantori::Common::UI {

// The templates of the debug panel's fields, by name: "BoolField", "IntField", "FloatField",
// "ColorField", "LanguageToggleButtonField" and "ButtonField". Each copy is a plain row of controls
// with its field component on the root, the controls wired to it. Main thread only.
class DebugFieldTemplates {
 public:
  // The template of that name, or null. Valid for the rest of the run.
  static const Engine::Template* Find(std::string_view name);
};

}  // namespace Vantori::Common::UI
