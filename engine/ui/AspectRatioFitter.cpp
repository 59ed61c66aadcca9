/*
 * Sizes a rectangle to a width-to-height ratio, taken from one of its own sides or from its
 * parent's size. The setters, enabling, disabling and a new parent mark the layout for rebuild,
 * and the layout passes run UpdateRect; a change of the rectangle's own dimensions runs it at
 * once. Enabling also subscribes to the parent's dimension event, and the one token kept for it
 * means the old subscription has to go before a new one is taken.
 */
#include "engine/ui/AspectRatioFitter.h"

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
  if (aspectMode_ == mode) return;
  aspectMode_ = mode;
  warnedNoParent_ = false;
  SetDirty();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
  // Clamped before the comparison, so asking for 5000 when the ratio is already 1000 marks no
  // rebuild.
  ratio = Mathf::Clamp(ratio, 0.001f, 1000.0f);
  if (aspectRatio_ == ratio) return;
  aspectRatio_ = ratio;
  SetDirty();
}

void AspectRatioFitter::SetLayoutHorizontal() {
  UpdateRect();
}

void AspectRatioFitter::SetLayoutVertical() {
  UpdateRect();
}

void AspectRatioFitter::UpdateRect() {
  RectTransform* rect = GetRectTransform();
  if (!rect || !IsActiveAndEnabled()) return;
  switch (aspectMode_) {
    case AspectMode::None:
      return;
    case AspectMode::HeightControlsWidth:
      rect->SetSizeWithCurrentAnchors(RectAxis::Horizontal, rect->Size().y * aspectRatio_);
      return;
    case AspectMode::WidthControlsHeight:
      rect->SetSizeWithCurrentAnchors(RectAxis::Vertical, rect->Size().x / aspectRatio_);
      return;
    case AspectMode::FitInParent:
    case AspectMode::EnvelopeParent:
      break;
  }
  const auto* parent = dynamic_cast<const RectTransform*>(rect->Parent());
  if (!parent) {
    if (!warnedNoParent_) {
      Log::Warning("[AspectRatioFitter] '" + Owner().Name() +
                   "' has no parent rectangle to fit; left as it is");
      warnedNoParent_ = true;
    }
    return;
  }
  const Vector2 parentSize = parent->Size();
  rect->SetAnchorMin(Vector2::Zero);
  rect->SetAnchorMax(Vector2::One);
  rect->SetAnchoredPosition(Vector2::Zero);
  // With the anchors on the parent's corners, sizeDelta is the difference from the parent's size.
  // For a 400 x 200 parent and ratio 1, fitting gives x = 200 - 400 = -200, so 200 x 200; covering
  // gives y = 400 - 200 = 200, so 400 x 400.
  Vector2 sizeDelta = Vector2::Zero;
  // The parent is relatively wider than the ratio: fitting inside is limited by the height,
  // covering by the width.
  const bool parentWider = parentSize.y * aspectRatio_ < parentSize.x;
  if (parentWider != (aspectMode_ == AspectMode::FitInParent)) {
    sizeDelta.y = parentSize.x / aspectRatio_ - parentSize.y;
  } else {
    sizeDelta.x = parentSize.y * aspectRatio_ - parentSize.x;
  }
  rect->SetSizeDelta(sizeDelta);
}

void AspectRatioFitter::OnEnable() {
  FollowParent();
  SetDirty();
}

void AspectRatioFitter::OnDisable() {
  StopFollowingParent();
  SetDirty();
}

void AspectRatioFitter::OnRectTransformDimensionsChange() {
  UpdateRect();
}

void AspectRatioFitter::OnTransformParentChanged() {
  StopFollowingParent();
  FollowParent();
  SetDirty();
}

void AspectRatioFitter::SetDirty() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

// The parent's size change reaches us only through its event: our own rectangle may keep its size.
void AspectRatioFitter::FollowParent() {
  SceneObject* parent = Owner().Parent();
  auto* parentRect = parent ? dynamic_cast<RectTransform*>(&parent->GetTransform()) : nullptr;
  if (!parentRect) return;
  followedParent_ = parentRect;
  // The handler goes through a Ref instead of a bare pointer and does nothing when that yields no
  // fitter.
  parentToken_ = parentRect->DimensionsChanged().Add([self = Ref<AspectRatioFitter>(this)] {
    if (AspectRatioFitter* fitter = self.Get()) fitter->SetDirty();
  });
}

// A parent that is already gone needs no unsubscribing; clearing both fields makes a second call
// do nothing.
void AspectRatioFitter::StopFollowingParent() {
  if (RectTransform* parent = followedParent_.Get()) parent->DimensionsChanged().Remove(parentToken_);
  followedParent_ = nullptr;
  parentToken_ = 0;
}

}  // namespace Engine
