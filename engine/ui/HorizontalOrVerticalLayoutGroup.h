#pragma once

#include "engine/ui/LayoutGroup.h"

namespace Engine {

// Places the children in one row or one column. Along the main axis each child gets its minimum size,
// then, as the group grows towards the children's preferred total, the same share of the way from
// minimum to preferred; space beyond the preferred total goes to the children by their flexible
// weights (or, with none, the row is aligned in it). Across, each child fills the inner space within
// its minimum and preferred size (or all of it when flexible). Controlled sizes come from the children's
// layout elements; uncontrolled children keep their size and are only moved. Main thread.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return spacing_; }
  void SetSpacing(float spacing) { SetProperty(spacing_, spacing); }
  // Gives every child a flexible weight of at least 1 on that axis.
  bool ChildForceExpandWidth() const { return forceExpand_[0]; }
  void SetChildForceExpandWidth(bool expand) { SetProperty(forceExpand_[0], expand); }
  bool ChildForceExpandHeight() const { return forceExpand_[1]; }
  void SetChildForceExpandHeight(bool expand) { SetProperty(forceExpand_[1], expand); }
  // Whether the group sets its children's size on that axis, not only their position.
  bool ChildControlWidth() const { return controlSize_[0]; }
  void SetChildControlWidth(bool control) { SetProperty(controlSize_[0], control); }
  bool ChildControlHeight() const { return controlSize_[1]; }
  void SetChildControlHeight(bool control) { SetProperty(controlSize_[1], control); }
  // Whether a child's local scale counts in the space it takes.
  bool ChildScaleWidth() const { return useScale_[0]; }
  void SetChildScaleWidth(bool scale) { SetProperty(useScale_[0], scale); }
  bool ChildScaleHeight() const { return useScale_[1]; }
  void SetChildScaleHeight(bool scale) { SetProperty(useScale_[1], scale); }
  // Places the last child first.
  bool ReverseArrangement() const { return reverseArrangement_; }
  void SetReverseArrangement(bool reverse) { SetProperty(reverseArrangement_, reverse); }

 protected:
  // Works out the group's sizes on an axis from its children's.
  void CalcAlongAxis(int axis, bool isVertical);
  // Sets the children's positions and sizes on an axis.
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min;
    float preferred;
    float flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
  float ScaleOf(const RectTransform& child, int axis) const;

  float spacing_ = 0.0f;
  bool forceExpand_[2] = {true, true};
  bool controlSize_[2] = {true, true};
  bool useScale_[2] = {false, false};
  bool reverseArrangement_ = false;
};

}  // namespace Engine
