#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

enum class ScrollMovementType {
  Unrestricted,  // the content may leave the view
  Elastic,       // it may be pulled past an edge and springs back
  Clamped,       // it stops at the edges
};

// Moves a content rectangle inside a viewport (by default its own rectangle) as the pointer drags it
// and the wheel scrolls it, on the enabled axes, and keeps it moving after a flick until inertia
// decays. Content smaller than the view rests where its pivot puts it. Motion runs in the late update
// in unscaled time; OnValueChanged carries the normalised position (0 left/bottom, 1 right/top) in
// the late update of a frame in which the view, the content or its position changed. Main thread only.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* Content() const { return content_.Get(); }
  void SetContent(RectTransform* content) { content_ = content; }
  // Null: the scroll rect's own rectangle is the view.
  RectTransform* Viewport() const { return viewport_.Get(); }
  void SetViewport(RectTransform* viewport) { viewport_ = viewport; }
  bool Horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool Vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }
  ScrollMovementType MovementType() const { return movementType_; }
  void SetMovementType(ScrollMovementType type) { movementType_ = type; }
  // Seconds the content takes, roughly, to spring back inside the view.
  float Elasticity() const { return elasticity_; }
  void SetElasticity(float seconds) { elasticity_ = seconds; }
  bool Inertia() const { return inertia_; }
  void SetInertia(bool inertia) { inertia_ = inertia; }
  // The share of the velocity left after one second of coasting.
  float DecelerationRate() const { return decelerationRate_; }
  void SetDecelerationRate(float rate) { decelerationRate_ = rate; }
  // Canvas units the content moves per wheel step.
  float ScrollSensitivity() const { return scrollSensitivity_; }
  void SetScrollSensitivity(float sensitivity) { scrollSensitivity_ = sensitivity; }

  // Canvas units per second.
  Vector2 Velocity() const { return velocity_; }
  void SetVelocity(Vector2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = Vector2::Zero; }
  bool IsDragging() const { return dragging_; }

  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  void SetNormalizedPositionWithoutNotify(Vector2 position);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }

  Event<Vector2>& OnValueChanged() { return onValueChanged_; }

  void OnInitializePotentialDrag(PointerEventData& eventData) override;
  // The drag follows the pointer from where it was pressed, so the content stays under the finger.
  void OnBeginDrag(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnEndDrag(PointerEventData& eventData) override;
  void OnScroll(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;

 private:
  struct Box {
    Vector2 min;
    Vector2 max;
    Vector2 Size() const { return max - min; }
    friend bool operator==(const Box&, const Box&) = default;
  };
  // The view and the content's extent, both in the view's own coordinates.
  struct Bounds {
    Box view;
    Box content;
    friend bool operator==(const Bounds&, const Bounds&) = default;
  };

  RectTransform* ViewRect() const;
  Bounds ComputeBounds() const;
  static Matrix4x4 ContentToView(const RectTransform& view, const RectTransform& content);
  // How far the content, moved by `delta`, must move back to lie within the view.
  Vector2 CalculateOffset(const Bounds& bounds, Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);
  void SetNormalized(int axis, float value);
  void RememberState();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  ScrollMovementType movementType_ = ScrollMovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float decelerationRate_ = 0.135f;
  float scrollSensitivity_ = 50.0f;

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Bounds previousBounds_;
  Vector2 previousPosition_;
  Event<Vector2> onValueChanged_;
};

}  // namespace Engine
