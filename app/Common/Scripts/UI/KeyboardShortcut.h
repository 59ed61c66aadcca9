#pragma once

#include "engine/core/Component.h"
#include "engine/core/KeyCode.h"

namespace Vantori::Common::UI {

// Presses the button on its object when a key goes down, as a click would: only while the button is
// shown, interactable and in front (nothing covers its centre, so a dialog or sheet over it takes the
// key away). The desktop's Space for the shutter. Main thread only.
class KeyboardShortcut : public Engine::Component {
 public:
  void SetKey(Engine::KeyCode key) { _key = key; }

 protected:
  void OnUpdate() override;

 private:
  Engine::KeyCode _key = Engine::KeyCode::Space;
};

}  // namespace Vantori::Common::UI
