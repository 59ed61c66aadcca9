#pragma once

#include <array>

#include "engine/core/Event.h"
#include "engine/core/Rect.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"

namespace Engine {

enum class RectAxis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// The transform of an interface element: a rectangle placed relative to its parent's rectangle by
// anchors (fractions of the parent's size), a pivot (a fraction of its own size), an anchored position
// (of the pivot from the anchor reference point) and a size difference (its size minus the anchors'
// span). Units are canvas units, y up; the canvas turns them into screen pixels. Adding a RectTransform
// to an object replaces its plain Transform.
class RectTransform : public Transform {
 public:
  Vector2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 value);
  Vector2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 value);
  Vector2 Pivot() const { return pivot_; }
  void SetPivot(Vector2 value);
  Vector2 AnchoredPosition() const { return {anchoredPosition_.x, anchoredPosition_.y}; }
  void SetAnchoredPosition(Vector2 value);
  Vector3 AnchoredPosition3D() const { return anchoredPosition_; }
  void SetAnchoredPosition3D(Vector3 value);
  Vector2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 value);
  // The lower-left and upper-right corners relative to the lower-left and upper-right anchors.
  Vector2 OffsetMin() const;
  void SetOffsetMin(Vector2 value);
  Vector2 OffsetMax() const;
  void SetOffsetMax(Vector2 value);

  // The rectangle in its own coordinates: origin at the pivot.
  Engine::Rect GetRect() const;
  Vector2 Size() const;
  // The rectangle of the parent element, or an empty one at the origin for a top-level element.
  Engine::Rect ParentRect() const;

  Vector3 LocalPosition() const override;
  void SetLocalPosition(Vector3 position) override;

  // The four corners in world space (screen pixels for an element under a canvas), in the order
  // bottom-left, top-left, top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // A screen point (pixels, y up) in the element's own coordinates; NaN for an element that has no
  // area on the screen (scaled to zero, or seen edge-on).
  Vector2 ScreenToLocal(Vector2 screenPoint) const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;

  void SetSizeWithCurrentAnchors(RectAxis axis, float size);
  // Anchors the element to one edge of its parent, `inset` from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

  // Raised by the layout pass when the rectangle's size has changed since the previous pass.
  Event<>& DimensionsChanged() { return dimensionsChanged_; }

 private:
  friend class CanvasUpdate;
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector3 anchoredPosition_;
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 lastSize_{-1.0f, -1.0f};
  Event<> dimensionsChanged_;
};

}  // namespace Engine
