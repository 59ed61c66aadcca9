#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between MinValue and MaxValue chosen along a track. The fill rectangle's anchors span from
// the start of the track to the value and the handle's anchors sit at the value; both are driven by
// the slider. Pressing on the track jumps to the pressed point, pressing on the handle keeps the grip
// where it was taken, and dragging follows the pointer. The track is the handle's parent (or else the
// fill's parent). OnValueChanged carries each new value; SetValueWithoutNotify moves the slider
// without raising it. The wheel over the slider moves it a twentieth of its range a step (a whole-number
// slider by 1), turned away from the user towards MaxValue. Main thread only.
class Slider : public Selectable,
               public IDragHandler,
               public IInitializePotentialDragHandler,
               public IScrollHandler {
 public:
  // Wheel steps across the whole range.
  static constexpr float ScrollSteps = 20.0f;

  RectTransform* FillRect() const { return fillRect_.Get(); }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return handleRect_.Get(); }
  void SetHandleRect(RectTransform* rect);

  SliderDirection Direction() const { return direction_; }
  void SetDirection(SliderDirection direction);
  float MinValue() const { return minValue_; }
  void SetMinValue(float value);
  float MaxValue() const { return maxValue_; }
  void SetMaxValue(float value);
  bool WholeNumbers() const { return wholeNumbers_; }
  void SetWholeNumbers(bool whole);

  float Value() const;
  void SetValue(float value) { Set(value, true); }
  void SetValueWithoutNotify(float value) { Set(value, false); }
  // The value as a share of the range, 0 to 1.
  float NormalizedValue() const;
  void SetNormalizedValue(float value);

  Event<float>& OnValueChanged() { return onValueChanged_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;

 private:
  void Set(float value, bool notify);
  float ClampValue(float value) const;
  void UpdateVisuals();
  void UpdateDrag(Vector2 screenPoint);
  bool MayDrag() const { return IsActiveAndEnabled() && IsInteractable(); }
  bool Reversed() const;
  int Axis() const;
  RectTransform* Track() const;

  Ref<RectTransform> fillRect_;
  Ref<RectTransform> handleRect_;
  SliderDirection direction_ = SliderDirection::LeftToRight;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
  // Where the handle was gripped, in its own coordinates.
  Vector2 offset_;
  Event<float> onValueChanged_;
};

}  // namespace Engine
