/*
 * Fills the label a single time at creation, so a language change afterwards leaves the word as it
 * was first translated.
 */
#include "app/Common/Scripts/UI/VersionNumberLabel.h"

#include "app/Common/Scripts/UI/UiConstants.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"

namespace Vantori::Common::UI {

void VersionNumberLabel::OnCreate() {
  _versionLabel = GetComponent<Engine::Text>();
  // An object without a text component is left alone.
  if (Engine::Text* label = _versionLabel.Get()) {
    label->SetText(Engine::Format("{0} {1}",
                                  Platform::Localization::GetTranslation(UiConstants::VersionLabelTerm),
                                  Engine::Application::Version()));
  }
}

}  // namespace Vantori::Common::UI
