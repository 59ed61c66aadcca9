#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class CanvasGroup;
class RectTransform;
class Tween;
}  // namespace Engine

namespace Framework::UI {

// Enlarges an element (by default the component's own) while the selectable control on the same object
// is pressed, and tweens it back on release. Only while the control's own interactable flag is set; a
// press inside a non-interactable canvas group does not grow it. Main thread only.
class ButtonScale : public Engine::Component,
                    public Engine::IPointerDownHandler,
                    public Engine::IPointerUpHandler {
 public:
  void OnPointerDown(Engine::PointerEventData& eventData) override;
  void OnPointerUp(Engine::PointerEventData& eventData) override;

  // Set in the scene.
  Engine::RectTransform* TargetTransform() const { return _targetTransform.Get(); }
  void SetTargetTransform(Engine::RectTransform* target) { _targetTransform = target; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  float PressedSize() const { return _pressedSize; }
  void SetPressedSize(float factor) { _pressedSize = factor; }

 protected:
  void OnCreate() override;

 private:
  bool ControlIsInteractable() const;
  void ScaleTo(Engine::Vector3 scale);

  Engine::Ref<Engine::RectTransform> _targetTransform;
  float _duration = 0.125f;
  float _pressedSize = 1.125f;
  Engine::Ref<Engine::CanvasGroup> _parentCanvasGroup;
  // The target's resting scale.
  Engine::Vector3 _currentScale = Engine::Vector3::One;
  Engine::Ref<Engine::Tween> _tween;
};

}  // namespace Framework::UI
