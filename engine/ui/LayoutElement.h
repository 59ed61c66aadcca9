#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Overrides the sizes the other layout elements of its object offer (priority 1 beats their 0); a
// negative value leaves that size to them. With IgnoreLayout the object is left out of its parent's
// layout group and placed by hand. Changes mark the layout for rebuild. Main thread.
class LayoutElement : public UIBehaviour, public ILayoutElement {
 public:
  bool IgnoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool ignore);
  void SetMinWidth(float value);
  void SetMinHeight(float value);
  void SetPreferredWidth(float value);
  void SetPreferredHeight(float value);
  void SetFlexibleWidth(float value);
  void SetFlexibleHeight(float value);
  void SetLayoutPriority(int priority);

  float MinWidth() const override { return minWidth_; }
  float MinHeight() const override { return minHeight_; }
  float PreferredWidth() const override { return preferredWidth_; }
  float PreferredHeight() const override { return preferredHeight_; }
  float FlexibleWidth() const override { return flexibleWidth_; }
  float FlexibleHeight() const override { return flexibleHeight_; }
  int LayoutPriority() const override { return layoutPriority_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnTransformParentChanged() override;

 private:
  void Set(float& field, float value);
  void SetDirty();

  bool ignoreLayout_ = false;
  float minWidth_ = -1.0f;
  float minHeight_ = -1.0f;
  float preferredWidth_ = -1.0f;
  float preferredHeight_ = -1.0f;
  float flexibleWidth_ = -1.0f;
  float flexibleHeight_ = -1.0f;
  int layoutPriority_ = 1;
};

}  // namespace Engine
