#include "app/Common/Scripts/UI/ButtonScale.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Framework::UI {

void ButtonScale::OnCreate() {
  if (!_targetTransform) _targetTransform = dynamic_cast<Engine::RectTransform*>(&GetTransform());
  _parentCanvasGroup = GetComponentInParent<Engine::CanvasGroup>();
  // A release without a recorded press returns the target to where it rests, never to zero.
  if (Engine::RectTransform* target = _targetTransform.Get()) _currentScale = target->LocalScale();
}

bool ButtonScale::ControlIsInteractable() const {
  const auto* control = GetComponent<Engine::Selectable>();
  return control && control->Interactable();
}

void ButtonScale::OnPointerDown(Engine::PointerEventData& /*eventData*/) {
  Engine::RectTransform* target = _targetTransform.Get();
  if (!target || !ControlIsInteractable()) return;
  // The resting scale is taken from the target at rest, so quick taps during a release do not make
  // the element creep larger.
  if (!_tween || !_tween->IsActive()) _currentScale = target->LocalScale();
  if (const Engine::CanvasGroup* group = _parentCanvasGroup.Get(); group && !group->Interactable()) return;
  ScaleTo(_currentScale * _pressedSize);
}

void ButtonScale::OnPointerUp(Engine::PointerEventData& /*eventData*/) {
  if (!_targetTransform || !ControlIsInteractable()) return;
  ScaleTo(_currentScale);
}

void ButtonScale::ScaleTo(Engine::Vector3 scale) {
  if (Engine::Tween* running = _tween.Get()) running->Kill();
  _tween = Engine::Tweens::LocalScale(*_targetTransform, scale, _duration);
}

}  // namespace Framework::UI
