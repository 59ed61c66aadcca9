/*
 * Setting a source, enabling and a language change all lead to Apply, which calls the source
 * afresh and writes the result to the label.
 */
#include "app/Common/Scripts/UI/LocalizedLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"

namespace Vantori::Common::UI {

void LocalizedLabel::SetSource(std::function<std::string()> source) {
  _source = std::move(source);
  Apply();
}

void LocalizedLabel::OnEnable() {
  Apply();
  Platform::Localization::OnLanguageChanged().Add(this, &LocalizedLabel::Apply);
}

void LocalizedLabel::OnDisable() {
  Platform::Localization::OnLanguageChanged().Remove(this, &LocalizedLabel::Apply);
}

void LocalizedLabel::Apply() {
  // Enabling before a source is set leaves the label's text as it is.
  if (!_source) return;
  if (auto* label = GetComponent<Engine::Text>()) label->SetText(_source());
}

}  // namespace Vantori::Common::UI
