/*
 * Shows the current language on a button and steps through the language list when pressed, reading
 * the state from the localization service each time.
 */
#include "app/Common/Scripts/UI/Fields/LanguageToggleButtonField.h"

#include <algorithm>
#include <vector>

#include "platform/localization/Localization.h"

namespace Vantori::Common::UI {

void LanguageToggleButtonField::OnCreate() {
  UpdateDisplay();
}

void LanguageToggleButtonField::UpdateDisplay() {
  _currentlyDisplayedLanguage = Platform::Localization::CurrentLanguage();
  SetText("Language: " + _currentlyDisplayedLanguage + " (" + Platform::Localization::CurrentLanguageCode() +
          ")");
}

void LanguageToggleButtonField::OnButtonPressed() {
  // Listeners of the press run first, while the old language is still current.
  ButtonField::OnButtonPressed();
  // Picks up a language changed elsewhere since the last display, so the step starts from the
  // current one.
  UpdateDisplay();
  const std::vector<std::string> languages = Platform::Localization::GetAllLanguages(true);
  if (languages.size() > 1) {
    // The remainder wraps the step: of three languages, index 2 leads to (2 + 1) % 3 = 0.
    const auto shown = std::find(languages.begin(), languages.end(), _currentlyDisplayedLanguage);
    // A language no longer in the list (or none) steps to the first one.
    const std::size_t next =
        shown == languages.end()
            ? 0
            : (static_cast<std::size_t>(shown - languages.begin()) + 1) % languages.size();
    Platform::Localization::SetCurrentLanguage(languages[next]);
  }
  UpdateDisplay();
}

}  // namespace Vantori::Common::UI
