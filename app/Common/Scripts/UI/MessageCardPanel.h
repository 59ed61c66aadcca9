#pragma once

#include <string>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Vantori::Common::UI {

// The app's own message card: a title, a line of text and one button that closes it. Main thread only.
class MessageCardPanel : public AbstractPanel {
 public:
  void ShowMessage(const std::string& title, const std::string& message);
  // Bound to the card's button.
  void OnButtonClick() { Hide(); }

  // Set in the scene.
  void SetLabels(Engine::Text* title, Engine::Text* message);

 private:
  Engine::Ref<Engine::Text> _titleLabel;
  Engine::Ref<Engine::Text> _messageLabel;
};

}  // namespace Vantori::Common::UI
