/*
 * Keeps a value within a range and places the fill and handle to match. Presses and drags become a
 * share of the track in UpdateDrag, wheel steps become a change of value, and both end in Set,
 * which clamps, stores, redraws and then raises the event. Changing the limits or whole-number
 * mode sends the current value through Set again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void Slider::SetFillRect(RectTransform* rect) {
  fillRect_ = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handleRect_ = rect;
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection direction) {
  direction_ = direction;
  UpdateVisuals();
}

void Slider::SetMinValue(float value) {
  if (minValue_ == value) return;
  minValue_ = value;
  // Set redraws only when the value changes, yet an unchanged value can still need a new place: 5
  // in 0 to 10 sits at 0.5, but at about 0.17 once the minimum is 4. Hence the extra
  // UpdateVisuals.
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
  if (maxValue_ == value) return;
  maxValue_ = value;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (wholeNumbers_ == whole) return;
  wholeNumbers_ = whole;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::Value() const {
  return wholeNumbers_ ? Mathf::RoundToEven(value_) : value_;
}

float Slider::NormalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, Value());
}

void Slider::SetNormalizedValue(float value) {
  SetValue(Mathf::Lerp(minValue_, maxValue_, value));
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  if (!MayDrag()) return;
  Selectable::OnPointerDown(eventData);
  offset_ = Vector2::Zero;
  RectTransform* handle = handleRect_.Get();
  if (handle && handle->Parent() == Track() && handle->ContainsScreenPoint(eventData.pressPosition)) {
    // Gripping the handle leaves the value alone. UpdateDrag subtracts this offset, so a handle
    // taken 4 units right of its pivot does not jump by 4 when the drag starts.
    offset_ = handle->ScreenToLocal(eventData.pressPosition);
    if (!std::isfinite(offset_.x) || !std::isfinite(offset_.y)) offset_ = Vector2::Zero;
  } else {
    UpdateDrag(eventData.pressPosition);
  }
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (MayDrag()) UpdateDrag(eventData.position);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
  // A slider follows the finger from the first pixel.
  eventData.useDragThreshold = false;
}

void Slider::OnScroll(PointerEventData& eventData) {
  if (!MayDrag()) return;
  // A plain wheel turns vertically; the sideways tilt of a wheel or a touchpad counts where it does not.
  const float steps = eventData.scrollDelta.y != 0.0f ? eventData.scrollDelta.y : eventData.scrollDelta.x;
  // Whole numbers need a full step: in 0 to 10 a twentieth is 0.5, and 4.5 would round back to 4.
  const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) / ScrollSteps;
  SetValue(Value() + steps * step);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Brings the value into range without telling listeners.
  Set(value_, false);
  UpdateVisuals();
}

void Slider::Set(float value, bool notify) {
  const float clamped = ClampValue(value);
  // Compared after clamping, so pushing past an end raises nothing. It also stops a listener that
  // sets the same value again from recursing.
  if (value_ == clamped) return;
  value_ = clamped;
  UpdateVisuals();
  if (notify) onValueChanged_.Raise(clamped);
}

float Slider::ClampValue(float value) const {
  const float clamped = Mathf::Clamp(value, minValue_, maxValue_);
  return wholeNumbers_ ? Mathf::RoundToEven(clamped) : clamped;
}

void Slider::UpdateVisuals() {
  const int axis = Axis();
  // With 3 in 0 to 10, left to right fills anchors 0 to 0.3; right to left shows 0.7 and fills 0.7
  // to 1.
  const float shown = Reversed() ? 1.0f - NormalizedValue() : NormalizedValue();
  if (RectTransform* fill = fillRect_.Get()) {
    Vector2 anchorMin = Vector2::Zero;
    Vector2 anchorMax = Vector2::One;
    (Reversed() ? At(anchorMin, axis) : At(anchorMax, axis)) = shown;
    fill->SetAnchorMin(anchorMin);
    fill->SetAnchorMax(anchorMax);
  }
  if (RectTransform* handle = handleRect_.Get()) {
    Vector2 anchorMin = Vector2::Zero;
    Vector2 anchorMax = Vector2::One;
    At(anchorMin, axis) = shown;
    At(anchorMax, axis) = shown;
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
  }
}

void Slider::UpdateDrag(Vector2 screenPoint) {
  RectTransform* track = Track();
  if (!track) return;
  const Rect area = track->GetRect();
  const int axis = Axis();
  const float length = axis == 0 ? area.width : area.height;
  if (length <= 0.0f) return;
  Vector2 local = track->ScreenToLocal(screenPoint) - offset_;
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;  // the track has no area on screen
  // Local coordinates start at the pivot, so the lower-left corner is taken off: on a 200-wide
  // track with a centred pivot, 50 becomes 150, a share of 0.75, or 0.25 when reversed.
  local -= Vector2(area.x, area.y);
  const float share = Mathf::Clamp01(At(local, axis) / length);
  SetNormalizedValue(Reversed() ? 1.0f - share : share);
}

bool Slider::Reversed() const {
  return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

int Slider::Axis() const {
  return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

RectTransform* Slider::Track() const {
  // The handle's parent wins; the fill's serves when there is no handle or its parent is not a
  // RectTransform.
  for (RectTransform* part : {handleRect_.Get(), fillRect_.Get()}) {
    if (auto* track = part ? dynamic_cast<RectTransform*>(part->Parent()) : nullptr) return track;
  }
  return nullptr;
}

}  // namespace Engine
