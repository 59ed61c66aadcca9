#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

// Base of the components that place their children: the children it lays out are the active children
// with a RectTransform that no enabled LayoutElement asks to be ignored, in child order. It offers the
// sizes it needs as a layout element (padding included) and marks its layout for rebuild when enabled
// or disabled, when its children change and when its own rectangle changes size. Axis 0 is horizontal
// (positions from the left), 1 vertical (positions from the top). Main thread.
class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset Padding() const { return padding_; }
  void SetPadding(RectOffset padding);
  TextAnchor ChildAlignment() const { return childAlignment_; }
  void SetChildAlignment(TextAnchor alignment);

  // Collects the children to lay out; subclasses call this first.
  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return totalMin_[0]; }
  float PreferredWidth() const override { return totalPreferred_[0]; }
  float FlexibleWidth() const override { return totalFlexible_[0]; }
  float MinHeight() const override { return totalMin_[1]; }
  float PreferredHeight() const override { return totalPreferred_[1]; }
  float FlexibleHeight() const override { return totalFlexible_[1]; }

  // The children of the last calculation that are still alive.
  std::vector<RectTransform*> RectChildren() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformChildrenChanged() override;
  void OnTransformParentChanged() override;

  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
  float TotalMinSize(int axis) const { return totalMin_[axis]; }
  float TotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
  float TotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }
  // 0, 0.5 or 1: how far along the free space of the axis the children sit (from the left, from the top).
  float GetAlignmentOnAxis(int axis) const;
  // Where content of `requiredSpaceWithoutPadding` starts along the axis, aligned in the free space.
  float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
  // Places a child `pos` from the left or top edge, `size` long (scaled by scaleFactor).
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size,
                                float scaleFactor = 1.0f);
  // Places a child keeping its size.
  static void PlaceChildAlongAxis(RectTransform& child, int axis, float pos, float scaleFactor = 1.0f);
  // The size of this group's own rectangle along the axis.
  float RectSize(int axis) const;
  // Changes a setting and marks the layout when it differs.
  template <class T>
  void SetProperty(T& field, const T& value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }
  void SetDirty();

 private:
  RectOffset padding_;
  TextAnchor childAlignment_ = TextAnchor::UpperLeft;
  std::vector<Ref<RectTransform>> rectChildren_;
  float totalMin_[2] = {0.0f, 0.0f};
  float totalPreferred_[2] = {0.0f, 0.0f};
  float totalFlexible_[2] = {0.0f, 0.0f};
};

}  // namespace Engine
