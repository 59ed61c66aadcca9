#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

// Keeps its own rectangle at an aspect ratio (width ÷ height): by setting the height from the width,
// the width from the height, or by sizing it, centred, to fit inside or to cover its parent. It
// follows changes of its own size and of its parent's. Main thread.
class AspectRatioFitter : public UIBehaviour, public ILayoutSelfController {
 public:
  enum class AspectMode {
    None = 0,
    WidthControlsHeight = 1,
    HeightControlsWidth = 2,
    FitInParent = 3,
    EnvelopeParent = 4
  };

  AspectMode GetAspectMode() const { return aspectMode_; }
  void SetAspectMode(AspectMode mode);
  float AspectRatio() const { return aspectRatio_; }
  // Kept within 0.001 to 1000 so that neither side can become infinite.
  void SetAspectRatio(float ratio);

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnRectTransformDimensionsChange() override;
  void OnTransformParentChanged() override;

 private:
  void UpdateRect();
  void SetDirty();
  void FollowParent();
  void StopFollowingParent();

  AspectMode aspectMode_ = AspectMode::None;
  float aspectRatio_ = 1.0f;
  Ref<RectTransform> followedParent_;
  Event<>::Token parentToken_ = 0;
  bool warnedNoParent_ = false;
};

}  // namespace Engine
