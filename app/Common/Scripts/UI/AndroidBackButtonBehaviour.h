#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Vantori::Common::UI {

// Turns the phone's back button (the Escape key going down) into an event, on Android only, while the
// component's object is active. Sits next to the panel whose back handler subscribes to it.
// Main thread only.
class AndroidBackButtonBehaviour : public Engine::Component {
 public:
  // Starts with one do-nothing subscriber.
  Engine::Event<>& OnBackButtonPressed() { return _onBackButtonPressed; }

 protected:
  void OnUpdate() override;

 private:
  Engine::Event<> _onBackButtonPressed{[] {}};
};

}  // namespace Vantori::Common::UI
