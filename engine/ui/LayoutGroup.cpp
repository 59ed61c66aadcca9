/*
 * Gives layout groups their shared groundwork: the list of children to place, the totals they
 * offer, and the arithmetic that turns an offset into anchors, size and position.
 * CalculateLayoutInputHorizontal refreshes the child list, and RectChildren reads that same list
 * until the next horizontal calculation. Changed settings and hierarchy or size events all end in
 * SetDirty, which marks the layout instead of placing anything at once.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// One enabled element with the flag is enough, even if others on the object have it off.
bool IgnoresLayout(const SceneObject& object) {
  for (const LayoutElement* e : object.GetComponents<LayoutElement>()) {
    if (e->IsActiveAndEnabled() && e->IgnoreLayout()) return true;
  }
  return false;
}

float& At(Vector2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

void LayoutGroup::SetPadding(RectOffset padding) {
  SetProperty(padding_, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  SetProperty(childAlignment_, alignment);
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  rectChildren_.clear();
  for (int i = 0; i < Owner().ChildCount(); ++i) {
    SceneObject& child = Owner().Child(i);
    auto* rect = dynamic_cast<RectTransform*>(&child.GetTransform());
    if (!rect || !child.ActiveInHierarchy() || IgnoresLayout(child)) continue;
    rectChildren_.emplace_back(rect);
  }
}

std::vector<RectTransform*> LayoutGroup::RectChildren() const {
  std::vector<RectTransform*> children;
  children.reserve(rectChildren_.size());
  for (const Ref<RectTransform>& ref : rectChildren_) {
    if (RectTransform* rect = ref.Get()) children.push_back(rect);
  }
  return children;
}

// The axis indexes two-entry arrays unchecked, so it must be 0 or 1.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
  totalMin_[axis] = totalMin;
  totalPreferred_[axis] = totalPreferred;
  totalFlexible_[axis] = totalFlexible;
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
  const int anchor = static_cast<int>(childAlignment_);
  return axis == 0 ? static_cast<float>(anchor % 3) * 0.5f : static_cast<float>(anchor / 3) * 0.5f;
}

// With a width of 200, padding of 10 on each side and content of 100, the surplus is 80; centered,
// the content starts at 10 + 80 * 0.5 = 50. Content that is too large makes the surplus negative,
// so any alignment but 0 starts it before the padding edge.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
  const float requiredSpace =
      requiredSpaceWithoutPadding + (axis == 0 ? padding_.Horizontal() : padding_.Vertical());
  const float surplus = RectSize(axis) - requiredSpace;
  return (axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                    float scaleFactor) {
  // Children hang from the group's upper-left corner, so positions count from the left and the top.
  Vector2 anchor = child.AnchorMin();
  At(anchor, axis) = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchorMin(anchor);
  anchor = child.AnchorMax();
  At(anchor, axis) = axis == 0 ? 0.0f : 1.0f;
  child.SetAnchorMax(anchor);
  Vector2 sizeDelta = child.SizeDelta();
  // Both anchors now meet at one point on this axis, so the size delta is the full size, not a
  // difference from the parent's.
  At(sizeDelta, axis) = size;
  child.SetSizeDelta(sizeDelta);
  Vector2 position = child.AnchoredPosition();
  Vector2 pivot = child.Pivot();
  const float pivotOnAxis = At(pivot, axis);
  // The position is that of the pivot, and y grows upward, hence the negative vertical case
  // measured from the top. With pos 10, size 40, pivot 0.25 and scale 1, x is 10 + 10 = 20 and y
  // is -10 - 30 = -40.
  At(position, axis) =
      axis == 0 ? pos + size * pivotOnAxis * scaleFactor : -pos - size * (1.0f - pivotOnAxis) * scaleFactor;
  child.SetAnchoredPosition(position);
}

void LayoutGroup::PlaceChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor) {
  Vector2 size = child.Size();
  SetChildAlongAxis(child, axis, pos, At(size, axis), scaleFactor);
}

float LayoutGroup::RectSize(int axis) const {
  const RectTransform* rect = GetRectTransform();
  if (!rect) return 0.0f;
  const Vector2 size = rect->Size();
  return axis == 0 ? size.x : size.y;
}

void LayoutGroup::OnEnable() {
  SetDirty();
}

void LayoutGroup::OnDisable() {
  SetDirty();
}

void LayoutGroup::OnRectTransformDimensionsChange() {
  SetDirty();
}

void LayoutGroup::OnTransformChildrenChanged() {
  SetDirty();
}

void LayoutGroup::OnTransformParentChanged() {
  SetDirty();
}

void LayoutGroup::SetDirty() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Engine
