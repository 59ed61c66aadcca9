/*
 * Measures and places children along one axis at a time, with the same code serving rows and
 * columns. CalcAlongAxis gathers the children's sizes into the group's totals, and
 * SetChildrenAlongAxis later reads those totals back to share out the actual size, so measuring
 * has to come first on an axis. Both go through GetChildSizes and ScaleOf, which keeps their
 * figures consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>
#include <vector>

#include "engine/core/Mathf.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

float On(Vector2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}

}  // namespace

HorizontalOrVerticalLayoutGroup::ChildSizes HorizontalOrVerticalLayoutGroup::GetChildSizes(
    const RectTransform& child, int axis) const {
  ChildSizes sizes{};
  if (controlSize_[axis]) {
    sizes.min = LayoutUtility::GetMinSize(child, axis);
    sizes.preferred = LayoutUtility::GetPreferredSize(child, axis);
    sizes.flexible = LayoutUtility::GetFlexibleSize(child, axis);
  } else {
    // An uncontrolled child has its current size as both minimum and preferred, so shrinking the
    // group never changes the space it is counted for.
    sizes.min = On(child.Size(), axis);
    sizes.preferred = sizes.min;
    sizes.flexible = 0.0f;
  }
  if (forceExpand_[axis]) sizes.flexible = std::max(sizes.flexible, 1.0f);
  return sizes;
}

float HorizontalOrVerticalLayoutGroup::ScaleOf(const RectTransform& child, int axis) const {
  if (!useScale_[axis]) return 1.0f;
  const Vector3 scale = child.LocalScale();
  return axis == 0 ? scale.x : scale.y;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
  const float combinedPadding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
  float totalMin = combinedPadding;
  float totalPreferred = combinedPadding;
  float totalFlexible = 0.0f;
  // True when the axis runs across the line of children: a row (isVertical false) on axis 1, or a
  // column on axis 0. Sizes then combine by maximum instead of by sum.
  const bool alongOtherAxis = isVertical != (axis == 1);
  const std::vector<RectTransform*> children = RectChildren();
  for (RectTransform* child : children) {
    ChildSizes sizes = GetChildSizes(*child, axis);
    const float scale = ScaleOf(*child, axis);
    sizes.min *= scale;
    sizes.preferred *= scale;
    sizes.flexible *= scale;
    if (alongOtherAxis) {
      totalMin = std::max(sizes.min + combinedPadding, totalMin);
      totalPreferred = std::max(sizes.preferred + combinedPadding, totalPreferred);
      totalFlexible = std::max(sizes.flexible, totalFlexible);
    } else {
      totalMin += sizes.min + spacing_;
      totalPreferred += sizes.preferred + spacing_;
      totalFlexible += sizes.flexible;
    }
  }
  // The loop added a gap after each child, and the last one has nothing after it. An empty group
  // added none.
  if (!alongOtherAxis && !children.empty()) {
    totalMin -= spacing_;
    totalPreferred -= spacing_;
  }
  // A child may report a preferred size below its minimum; the group's preferred total must not
  // fall below its minimum total.
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
  const float size = RectSize(axis);
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical != (axis == 1);
  std::vector<RectTransform*> children = RectChildren();
  if (reverseArrangement_) std::reverse(children.begin(), children.end());

  auto place = [&](RectTransform& child, float pos, float space, float scale) {
    if (controlSize_[axis]) {
      SetChildAlongAxis(child, axis, pos, space, scale);
    } else {
      // An uncontrolled child is aligned within the space it was given.
      const float offsetInCell = (space - On(child.Size(), axis)) * alignment;
      PlaceChildAlongAxis(child, axis, pos + offsetInCell, scale);
    }
  };

  if (alongOtherAxis) {
    const float innerSize = size - (axis == 0 ? Padding().Horizontal() : Padding().Vertical());
    for (RectTransform* child : children) {
      const ChildSizes sizes = GetChildSizes(*child, axis);
      const float scale = ScaleOf(*child, axis);
      // With 180 of inner space, a child of minimum 50 and preferred 120 gets 120, or the full 180
      // when it is flexible. If the inner space is below the minimum, the child keeps its minimum
      // and overflows.
      const float space = Mathf::Clamp(innerSize, sizes.min, sizes.flexible > 0.0f ? size : sizes.preferred);
      place(*child, GetStartOffset(axis, space * scale), space, scale);
    }
    return;
  }

  float pos = axis == 0 ? Padding().left : Padding().top;
  float flexibleMultiplier = 0.0f;
  const float surplus = size - TotalPreferredSize(axis);
  if (surplus > 0.0f) {
    if (TotalFlexibleSize(axis) == 0.0f) {
      const float padding = axis == 0 ? Padding().Horizontal() : Padding().Vertical();
      // The total includes the padding, which is taken off here because the offset is asked for
      // the children's content alone.
      pos = GetStartOffset(axis, TotalPreferredSize(axis) - padding);
    } else if (TotalFlexibleSize(axis) > 0.0f) {
      // Space per unit of flexible weight: a surplus of 60 over a total weight of 3 gives 20, so a
      // child of weight 2 gains 40.
      flexibleMultiplier = surplus / TotalFlexibleSize(axis);
    }
  }
  // How far the group has grown from its minimum to its preferred total: a size of 150 between 100
  // and 200 gives 0.5. Equal totals are handled apart, as they would divide by zero.
  const float minMaxLerp =
      TotalMinSize(axis) != TotalPreferredSize(axis)
          ? Mathf::Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)))
          : 0.0f;
  for (RectTransform* child : children) {
    const ChildSizes sizes = GetChildSizes(*child, axis);
    const float scale = ScaleOf(*child, axis);
    const float space =
        Mathf::Lerp(sizes.min, sizes.preferred, minMaxLerp) + sizes.flexible * flexibleMultiplier;
    place(*child, pos, space, scale);
    // The child's space is unscaled, so the scale is applied when advancing; the totals from
    // CalcAlongAxis already include it.
    pos += space * scale + spacing_;
  }
}

}  // namespace Engine
