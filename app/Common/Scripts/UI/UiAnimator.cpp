/*
 * Relays the panel's show and hide to the subscribed animations and holds back the hide's
 * continuation until the last of them has reported.
 */
#include "app/Common/Scripts/UI/UiAnimator.h"

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Framework::Anim {

void UiAnimator::OnCreate() {
  _panel = GetComponent<Vantori::Common::UI::AbstractPanel>();
}

void UiAnimator::OnEnable() {
  if (auto* panel = _panel.Get()) {
    panel->OnShow().Add(this, &UiAnimator::PlayIn);
    panel->OnHide().Add(this, &UiAnimator::PlayOut);
  }
}

void UiAnimator::OnDisable() {
  if (auto* panel = _panel.Get()) {
    panel->OnShow().Remove(this, &UiAnimator::PlayIn);
    panel->OnHide().Remove(this, &UiAnimator::PlayOut);
  }
}

void UiAnimator::PlayIn() {
  if (_onAnimationPlayIn.Count() > 0) _onAnimationPlayIn.Raise();
}

void UiAnimator::PlayOut(Completion endAction) {
  // Set before the raise, because a subscriber without an out-animation reports during it; with
  // three subscribers, the third report runs endAction.
  _playInAnimationsCount = _onAnimationPlayOut.Count();
  if (_playInAnimationsCount < 1) {
    if (endAction) endAction();
    return;
  }
  // A report that arrives after this component is destroyed finds null and does nothing.
  Engine::Ref<UiAnimator> self(this);
  _onAnimationPlayOut.Raise([self, endAction] {
    UiAnimator* animator = self.Get();
    if (!animator) return;
    if (--animator->_playInAnimationsCount <= 0 && endAction) endAction();
  });
}

}  // namespace Framework::Anim
