/*
 * Derives an element's size, rectangle and position from its anchors, pivot, anchored position and
 * size delta, and solves the same relations backwards when a caller sets a corner, a size or a
 * local position. Size is worked out afresh on each call from the parent's rectangle, which in
 * turn depends on its own parent, so a change higher up shows at the next read. Screen points are
 * taken back through the world matrix into the rectangle's own coordinates.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <limits>

namespace Engine {

namespace {

Vector2 Scale(Vector2 a, Vector2 b) {
  return {a.x * b.x, a.y * b.y};
}

float& At(Vector2& v, RectAxis axis) {
  return axis == RectAxis::Horizontal ? v.x : v.y;
}
float At(const Vector2& v, RectAxis axis) {
  return axis == RectAxis::Horizontal ? v.x : v.y;
}

}  // namespace

void RectTransform::SetAnchorMin(Vector2 value) {
  anchorMin_ = value;
}
void RectTransform::SetAnchorMax(Vector2 value) {
  anchorMax_ = value;
}
void RectTransform::SetPivot(Vector2 value) {
  pivot_ = value;
}
void RectTransform::SetAnchoredPosition(Vector2 value) {
  anchoredPosition_ = {value.x, value.y, anchoredPosition_.z};
}
void RectTransform::SetAnchoredPosition3D(Vector3 value) {
  anchoredPosition_ = value;
}
void RectTransform::SetSizeDelta(Vector2 value) {
  sizeDelta_ = value;
}

Vector2 RectTransform::OffsetMin() const {
  return AnchoredPosition() - Scale(sizeDelta_, pivot_);
}

// Moves the lower-left corner and holds the upper-right one still. With size 100, pivot 0.5 and
// position 0, OffsetMin is -50; setting -30 gives offset 20, size 80 and position 10, so OffsetMax
// stays at 10 + 40 = 50.
void RectTransform::SetOffsetMin(Vector2 value) {
  const Vector2 offset = value - OffsetMin();
  sizeDelta_ -= offset;
  SetAnchoredPosition(AnchoredPosition() + Scale(offset, Vector2::One - pivot_));
}

Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + Scale(sizeDelta_, Vector2::One - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  const Vector2 offset = value - OffsetMax();
  sizeDelta_ += offset;
  // The pivot moves by its own fraction of the growth, which holds the lower-left corner still.
  SetAnchoredPosition(AnchoredPosition() + Scale(offset, pivot_));
}

Engine::Rect RectTransform::ParentRect() const {
  // A parent with a plain Transform also ends in the empty rectangle; the anchors then add nothing
  // and the size is sizeDelta_ alone.
  if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
  return {};
}

Vector2 RectTransform::Size() const {
  const Engine::Rect parent = ParentRect();
  // In a parent 400 wide, anchors 0.25 and 0.75 span 200, so a size delta of -20 gives a width of
  // 180.
  return Scale(Vector2(parent.width, parent.height), anchorMax_ - anchorMin_) + sizeDelta_;
}

Engine::Rect RectTransform::GetRect() const {
  const Vector2 size = Size();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector3 RectTransform::LocalPosition() const {
  const Engine::Rect parent = ParentRect();
  const Vector2 parentSize(parent.width, parent.height);
  const Vector2 anchorLow = Vector2(parent.x, parent.y) + Scale(parentSize, anchorMin_);
  const Vector2 anchorHigh = Vector2(parent.x, parent.y) + Scale(parentSize, anchorMax_);
  // When the anchors are apart, the pivot fraction picks the reference point between them: anchors
  // at -100 and 100 with pivot 0.5 give 0.
  const Vector2 reference = anchorLow + Scale(anchorHigh - anchorLow, pivot_);
  return {reference.x + anchoredPosition_.x, reference.y + anchoredPosition_.y, anchoredPosition_.z};
}

void RectTransform::SetLocalPosition(Vector3 position) {
  const Vector3 current = LocalPosition();
  // The reference point does not depend on the anchored position, so adding the difference is
  // enough to reach the requested position.
  anchoredPosition_ += position - current;
  OnTransformChanged();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Engine::Rect r = GetRect();
  const Matrix4x4 toWorld = LocalToWorldMatrix();
  return {toWorld.MultiplyPoint({r.XMin(), r.YMin(), 0}), toWorld.MultiplyPoint({r.XMin(), r.YMax(), 0}),
          toWorld.MultiplyPoint({r.XMax(), r.YMax(), 0}), toWorld.MultiplyPoint({r.XMax(), r.YMin(), 0})};
}

// The element's plane seen on the screen is a 2D affine map of its x and y; solving that map (rather
// than inverting the full transform) keeps flat elements with a zero z scale hittable, and an element
// squashed to a line or a point maps no screen point anywhere.
Vector2 RectTransform::ScreenToLocal(Vector2 screenPoint) const {
  const Matrix4x4 m = LocalToWorldMatrix();
  const double a = m.m[0][0], b = m.m[0][1], c = m.m[1][0], d = m.m[1][1];
  const double det = a * d - b * c;
  if (std::fabs(det) < 1e-12) {
    return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  }
  // Removing the translation leaves two equations in local x and y, solved below by Cramer's rule.
  const double x = screenPoint.x - m.m[0][3];
  const double y = screenPoint.y - m.m[1][3];
  return {static_cast<float>((d * x - b * y) / det), static_cast<float>((a * y - c * x) / det)};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
  return GetRect().Contains(ScreenToLocal(screenPoint));
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
  const Engine::Rect parent = ParentRect();
  const Vector2 parentSize(parent.width, parent.height);
  // Solves Size for the size delta: in a parent 400 wide with anchors 0 and 1, a size of 300 needs
  // -100. The anchored position stays, so the element grows or shrinks around its pivot.
  At(sizeDelta_, axis) = size - At(parentSize, axis) * (At(anchorMax_, axis) - At(anchorMin_, axis));
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const RectAxis axis =
      edge == RectEdge::Left || edge == RectEdge::Right ? RectAxis::Horizontal : RectAxis::Vertical;
  const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  At(anchorMin_, axis) = anchor;
  At(anchorMax_, axis) = anchor;
  At(sizeDelta_, axis) = size;
  Vector2 position = AnchoredPosition();
  // Both anchors now sit on the edge, and the pivot is placed from there. Inset 10, size 50 and
  // pivot 0.5 give 35 from the left or bottom, and -35 from the right or top.
  At(position, axis) = fromEnd ? -inset - size * (1.0f - At(pivot_, axis)) : inset + size * At(pivot_, axis);
  SetAnchoredPosition(position);
}

}  // namespace Engine
