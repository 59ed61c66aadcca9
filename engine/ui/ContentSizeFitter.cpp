/*
 * Sets the rectangle to the minimum or preferred size reported by LayoutUtility, one axis per
 * layout pass, and marks the layout for rebuild when a fit mode, the enabled state or the
 * rectangle's size changes.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void ContentSizeFitter::SetHorizontalFit(FitMode fit) {
  if (horizontalFit_ == fit) return;
  horizontalFit_ = fit;
  SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode fit) {
  if (verticalFit_ == fit) return;
  verticalFit_ = fit;
  SetDirty();
}

void ContentSizeFitter::SetLayoutHorizontal() {
  HandleSelfFittingAlongAxis(0);
}

void ContentSizeFitter::SetLayoutVertical() {
  HandleSelfFittingAlongAxis(1);
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
  RectTransform* rect = GetRectTransform();
  const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
  if (!rect || fit == FitMode::Unconstrained) return;
  const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                             : LayoutUtility::GetPreferredSize(*rect, axis);
  rect->SetSizeWithCurrentAnchors(axis == 0 ? RectAxis::Horizontal : RectAxis::Vertical, size);
}

void ContentSizeFitter::OnEnable() {
  SetDirty();
}

void ContentSizeFitter::OnDisable() {
  // Marked here too, so that the layout is worked out again without this fitter.
  SetDirty();
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
  // The fitter's own resizing leads here as well; the repeats end once a rebuild leaves the size
  // unchanged.
  SetDirty();
}

void ContentSizeFitter::SetDirty() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Engine
