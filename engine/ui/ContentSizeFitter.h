#pragma once

#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// Sizes its own rectangle to what its content asks for (the layout elements on its object: a text, a
// layout group), separately per axis, keeping the current anchors. Subclasses may extend the two
// passes; they call these first. Changes mark the layout for rebuild. Main thread.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

  FitMode HorizontalFit() const { return horizontalFit_; }
  void SetHorizontalFit(FitMode fit);
  FitMode VerticalFit() const { return verticalFit_; }
  void SetVerticalFit(FitMode fit);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void SetDirty();

 private:
  void HandleSelfFittingAlongAxis(int axis);

  FitMode horizontalFit_ = FitMode::Unconstrained;
  FitMode verticalFit_ = FitMode::Unconstrained;
};

}  // namespace Engine
