/*
 * Writes the title and the message into the labels set in the scene, skipping a label that is
 * missing, and only then shows the card.
 */
#include "app/Common/Scripts/UI/MessageCardPanel.h"

#include "engine/ui/Text.h"

namespace Vantori::Common::UI {

void MessageCardPanel::SetLabels(Engine::Text* title, Engine::Text* message) {
  _titleLabel = title;
  _messageLabel = message;
}

void MessageCardPanel::ShowMessage(const std::string& title, const std::string& message) {
  if (Engine::Text* label = _titleLabel.Get()) label->SetText(title);
  if (Engine::Text* label = _messageLabel.Get()) label->SetText(message);
  Show();
}

}  // namespace Vantori::Common::UI
