#pragma once

#include <string>

#include "app/Common/Scripts/UI/Fields/ButtonField.h"

namespace Vantori::Common::UI {

// A debug button that shows the current language and, when pressed, makes the next enabled language
// current (after the last comes the first). Sets itself up when created. Main thread only.
class LanguageToggleButtonField : public ButtonField {
 public:
  // Shows the current language's name and code.
  void UpdateDisplay();
  void OnButtonPressed() override;

 protected:
  void OnCreate() override;

 private:
  std::string _currentlyDisplayedLanguage;
};

}  // namespace Vantori::Common::UI
