#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Vantori::Common::UI {
class AbstractPanel;
}

namespace Framework::Anim {

// Sits on a panel's object and forwards the panel's show and hide to the UiAnimation components below
// it; a hide finishes (the panel's continuation runs) when the last out-animation subscribed at the
// moment of the hide has completed. Follows the enable state, so only active elements take part.
// Main thread only.
class UiAnimator : public Engine::Component {
 public:
  using Completion = std::function<void()>;

  // Subscribed to by the animations; neither starts with a subscriber.
  Engine::Event<>& OnAnimationPlayIn() { return _onAnimationPlayIn; }
  // Each subscriber gets one shared countdown to call when its out-animation has completed.
  Engine::Event<Completion>& OnAnimationPlayOut() { return _onAnimationPlayOut; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void PlayIn();
  void PlayOut(Completion endAction);

  Engine::Event<> _onAnimationPlayIn;
  Engine::Event<Completion> _onAnimationPlayOut;
  Engine::Ref<Vantori::Common::UI::AbstractPanel> _panel;
  // Out-animations still running for the current hide.
  std::int32_t _playInAnimationsCount = 0;
};

}  // namespace Framework::Anim
