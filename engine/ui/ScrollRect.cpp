/*
 * Turns drags, wheel steps and leftover velocity into a new anchored position for the content.
 * ComputeBounds measures view and content in the view's space, CalculateOffset says how far a
 * proposed move overshoots, and the movement type decides whether that is undone, softened or
 * ignored. Pointer handlers move the content at once, while OnLateUpdate springs it back, lets it
 * coast and samples the drag's speed. Change is detected by comparing with the state kept by
 * RememberState, so setters raise no event themselves.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// How far content pulled `overStretching` past an edge actually moves: less and less the further
// it is pulled, never more than the view's size.
float RubberDelta(float overStretching, float viewSize) {
  // A pull of 100 in a view of 200 gives 1 - 1 / 1.275, about 0.216, and so moves about 43. The
  // caller passes only non-zero pulls, so a view of size zero yields 0 and not NaN.
  const float pull = 1.0f - 1.0f / (std::abs(overStretching) * 0.55f / viewSize + 1.0f);
  return pull * viewSize * (overStretching < 0.0f ? -1.0f : 1.0f);
}

float NormalizedOnAxis(const Vector2& viewMin, const Vector2& viewSize, const Vector2& contentMin,
                       const Vector2& contentSize, int axis) {
  const float hidden = At(contentSize, axis) - At(viewSize, axis);
  // With nothing hidden there is no range to divide by, so the result is just one end or the
  // other.
  if (hidden <= 0.0f || Mathf::Approximately(At(contentSize, axis), At(viewSize, axis))) {
    return At(viewMin, axis) > At(contentMin, axis) ? 1.0f : 0.0f;
  }
  // A view from 0 to 100 over content from -50 to 250 hides 200 and gives 50 / 200 = 0.25. The
  // value is not clamped: content pulled past an edge reads below 0 or above 1.
  return (At(viewMin, axis) - At(contentMin, axis)) / hidden;
}

}  // namespace

Vector2 ScrollRect::NormalizedPosition() const {
  const Bounds b = ComputeBounds();
  return {NormalizedOnAxis(b.view.min, b.view.Size(), b.content.min, b.content.Size(), 0),
          NormalizedOnAxis(b.view.min, b.view.Size(), b.content.min, b.content.Size(), 1)};
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  SetNormalized(0, position.x);
  SetNormalized(1, position.y);
}

void ScrollRect::SetNormalizedPositionWithoutNotify(Vector2 position) {
  SetNormalizedPosition(position);
  // Makes the moved content the known state, so the next late update finds no difference and
  // raises nothing. Other changes not yet reported are absorbed with it.
  RememberState();
}

void ScrollRect::SetNormalized(int axis, float value) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Bounds b = ComputeBounds();
  const float hidden = At(b.content.Size(), axis) - At(b.view.Size(), axis);
  // The inverse of NormalizedOnAxis: for a view starting at 0 with 200 hidden, 0.25 puts the
  // content's low edge at -50. The enabled axes are not consulted, so code can also place an axis
  // the user cannot scroll.
  const float contentMin = At(b.view.min, axis) - value * hidden;
  const float move = contentMin - At(b.content.min, axis);
  if (std::abs(move) <= 0.01f) return;
  Vector2 position = content->AnchoredPosition();
  At(position, axis) += move;
  content->SetAnchoredPosition(position);
  At(velocity_, axis) = 0.0f;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*eventData*/) {
  // Coasting ends before a drag has begun, so that a press alone can stop moving content.
  velocity_ = Vector2::Zero;
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  const RectTransform* view = ViewRect();
  if (!IsActiveAndEnabled() || !content || !view) return;
  pointerStart_ = view->ScreenToLocal(eventData.pressPosition);
  // A view with no area on the screen cannot be dragged.
  if (!std::isfinite(pointerStart_.x) || !std::isfinite(pointerStart_.y)) return;
  contentStart_ = content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  const RectTransform* view = ViewRect();
  if (!dragging_ || !IsActiveAndEnabled() || !content || !view) return;
  const Vector2 pointer = view->ScreenToLocal(eventData.position);
  if (!std::isfinite(pointer.x) || !std::isfinite(pointer.y)) return;
  const Bounds bounds = ComputeBounds();
  // Worked out from the start of the drag every time, not from the last position, so the rubber
  // band's shortening does not pile up from event to event.
  Vector2 position = contentStart_ + (pointer - pointerStart_);
  const Vector2 offset = CalculateOffset(bounds, position - content->AnchoredPosition());
  position += offset;
  if (movementType_ == ScrollMovementType::Elastic) {
    const Vector2 viewSize = bounds.view.Size();
    for (int axis = 0; axis < 2; ++axis) {
      // The offset has already put the content back at the edge; this lets it out again by the
      // softened amount. Pulled 100 too far in a view of 200, it ends about 43 past the edge.
      // Clamped content stays at the edge.
      if (At(offset, axis) != 0.0f) At(position, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
    }
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*eventData*/) {
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
  RectTransform* content = content_.Get();
  if (!IsActiveAndEnabled() || !content) return;
  Vector2 step = eventData.scrollDelta;
  // A one-axis view takes the other axis of the wheel as its own, with right meaning down.
  if (vertical_ && !horizontal_) {
    // Only the stronger axis counts. A step of x = 2, y = 0 becomes y = -2, which at a sensitivity
    // of 50 raises the content by 100 and shows what is below.
    if (std::abs(step.x) > std::abs(step.y)) step.y = -step.x;
    step.x = 0.0f;
  } else if (horizontal_ && !vertical_) {
    if (std::abs(step.y) > std::abs(step.x)) step.x = -step.y;
    step.y = 0.0f;
  }
  // Turning the wheel away from the user shows what is above: the content moves down.
  Vector2 position = content->AnchoredPosition() - step * scrollSensitivity_;
  // Elastic content may overshoot here; OnLateUpdate springs it back.
  if (movementType_ == ScrollMovementType::Clamped) {
    position += CalculateOffset(ComputeBounds(), position - content->AnchoredPosition());
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEnable() {
  RememberState();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2::Zero;
}

void ScrollRect::OnLateUpdate() {
  RectTransform* content = content_.Get();
  if (!content) return;
  const float dt = Time::UnscaledDeltaTime();
  // No time passed means no motion, and it keeps the division by dt below valid. Changes are still
  // reported.
  if (dt > 0.0f) {
    const Bounds bounds = ComputeBounds();
    Vector2 offset = CalculateOffset(bounds, Vector2::Zero);
    if (!dragging_ && (offset != Vector2::Zero || velocity_ != Vector2::Zero)) {
      Vector2 position = content->AnchoredPosition();
      for (int axis = 0; axis < 2; ++axis) {
        float& speed = At(velocity_, axis);
        if (movementType_ == ScrollMovementType::Elastic && At(offset, axis) != 0.0f) {
          const float from = At(position, axis);
          At(position, axis) =
              Mathf::SmoothDamp(from, from + At(offset, axis), speed, elasticity_, Mathf::Infinity, dt);
        } else if (inertia_) {
          // Raising the rate to dt makes the decay independent of the frame rate: at 0.135, half a
          // second leaves about 37% of the speed, and two such steps leave 13.5%.
          speed *= std::pow(decelerationRate_, dt);
          At(position, axis) += speed * dt;
        } else {
          speed = 0.0f;
        }
        // Exponential decay would never quite reach zero, so crawling content is stopped.
        if (std::abs(speed) < 1.0f) speed = 0.0f;
      }
      if (movementType_ == ScrollMovementType::Clamped) {
        // The bounds were measured before this frame's move, so the move is passed as the delta.
        offset = CalculateOffset(bounds, position - content->AnchoredPosition());
        position += offset;
      }
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_) {
      const Vector2 moved = (content->AnchoredPosition() - previousPosition_) / dt;
      // Blends in the latest speed, a fifth of it at dt = 0.02, so a flick reflects several frames
      // and not one jittery one. previousPosition_ must still hold the last late update's
      // position, hence before RememberState.
      velocity_ = Vector2::Lerp(velocity_, moved, dt * 10.0f);
    }
  }
  if (ComputeBounds() != previousBounds_ || content->AnchoredPosition() != previousPosition_) {
    // Remembered before raising, so that content moved by a listener counts as a new change in the
    // next late update.
    RememberState();
    onValueChanged_.Raise(NormalizedPosition());
  }
}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* viewport = viewport_.Get()) return viewport;
  return GetRectTransform();
}

// The content's corners in the view's space: through the local transforms between the two when the
// content sits inside the view, so a view scaled to nothing (a panel popping in) never needs an inverse.
Matrix4x4 ScrollRect::ContentToView(const RectTransform& view, const RectTransform& content) {
  if (!content.IsChildOf(view)) return view.WorldToLocalMatrix() * content.LocalToWorldMatrix();
  Matrix4x4 toView;
  // Each parent's matrix goes on the left, and the walk stops short of the view's own, which
  // leaves the result in the view's space.
  for (const Transform* t = &content; t && t != &view; t = t->Parent()) toView = t->LocalMatrix() * toView;
  return toView;
}

ScrollRect::Bounds ScrollRect::ComputeBounds() const {
  Bounds bounds;
  const RectTransform* view = ViewRect();
  if (!view) return bounds;
  const Rect area = view->GetRect();
  bounds.view = {{area.XMin(), area.YMin()}, {area.XMax(), area.YMax()}};
  const RectTransform* content = content_.Get();
  if (!content) return bounds;
  const Matrix4x4 toView = ContentToView(*view, *content);
  Vector2 low{Mathf::Infinity, Mathf::Infinity};
  Vector2 high{-Mathf::Infinity, -Mathf::Infinity};
  const Rect contentArea = content->GetRect();
  // All four corners are needed because under rotation or mirroring any of them may be the
  // outermost.
  for (const Vector3& corner : {Vector3(contentArea.XMin(), contentArea.YMin(), 0),
                                Vector3(contentArea.XMin(), contentArea.YMax(), 0),
                                Vector3(contentArea.XMax(), contentArea.YMax(), 0),
                                Vector3(contentArea.XMax(), contentArea.YMin(), 0)}) {
    const Vector3 p = toView.MultiplyPoint(corner);
    low = {std::min(low.x, p.x), std::min(low.y, p.y)};
    high = {std::max(high.x, p.x), std::max(high.y, p.y)};
  }
  // Content smaller than the view counts as filling it, placed by its pivot, so that it rests where
  // its pivot puts it (a list pinned at its top stays at the top).
  Vector2 size = high - low;
  Vector2 centre = (low + high) / 2.0f;
  const Vector2 viewSize = bounds.view.Size();
  const Vector2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    const float excess = At(viewSize, axis) - At(size, axis);
    if (excess > 0.0f) {
      // Content from -80 to -30 with pivot 1 in a view from -200 to 0 has an excess of 150: the
      // centre goes from -55 to -130 and the extent becomes -230 to -30. CalculateOffset then asks
      // for +30, which brings its top back to 0.
      At(centre, axis) -= excess * (At(pivot, axis) - 0.5f);
      At(size, axis) = At(viewSize, axis);
    }
  }
  bounds.content = {centre - size / 2.0f, centre + size / 2.0f};
  return bounds;
}

Vector2 ScrollRect::CalculateOffset(const Bounds& bounds, Vector2 delta) const {
  Vector2 offset;
  if (movementType_ == ScrollMovementType::Unrestricted) return offset;
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis == 0 ? horizontal_ : vertical_)) continue;
    const float toMin = At(bounds.view.min, axis) - (At(bounds.content.min, axis) + At(delta, axis));
    const float toMax = At(bounds.view.max, axis) - (At(bounds.content.max, axis) + At(delta, axis));
    // A gap at the low edge pulls the content down, one at the high edge pulls it up; the small
    // tolerance keeps rounding from counting as a pull. Content from -20 to 280 moved by 30 in a
    // view from 0 to 100 gives -10.
    if (toMin < -0.001f) {
      At(offset, axis) = toMin;
    } else if (toMax > 0.001f) {
      At(offset, axis) = toMax;
    }
  }
  return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* content = content_.Get();
  if (!content) return;
  const Vector2 current = content->AnchoredPosition();
  if (!horizontal_) position.x = current.x;
  if (!vertical_) position.y = current.y;
  if (position != current) content->SetAnchoredPosition(position);
}

void ScrollRect::RememberState() {
  previousBounds_ = ComputeBounds();
  if (const RectTransform* content = content_.Get()) previousPosition_ = content->AnchoredPosition();
}

}  // namespace Engine
