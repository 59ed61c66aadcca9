/*
 * Sets a RectTransform's anchors from its parent's angle and size, with all offsets at zero, so
 * the anchors alone decide the covered area. Creation, a size change and a changed parent angle
 * all lead to Fit, which does the work. Fit records the angle it used, and OnUpdate compares
 * against it.
 */
#include "app/Common/Scripts/UI/Utils/RotatedNodeFillParent.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI::Utils {

namespace {

constexpr float kAngleTolerance = 0.001f;

}  // namespace

void RotatedNodeFillParent::OnCreate() {
  Engine::RectTransform* own = GetRectTransform();
  rectTransform = own ? own : &Owner().AddComponent<Engine::RectTransform>();
  Fit();
}

void RotatedNodeFillParent::OnUpdate() {
  const Engine::Transform* parent = GetTransform().Parent();
  if (!parent) return;
  if (std::abs(parent->EulerAngles().z - _previousParentEulerZAngle) > kAngleTolerance) Fit();
}

void RotatedNodeFillParent::OnRectTransformDimensionsChange() {
  Fit();
}

void RotatedNodeFillParent::Fit() {
  Engine::RectTransform* rect = rectTransform.Get();
  // Null before OnCreate has stored the rectangle, so a size change arriving that early does
  // nothing.
  const Engine::Transform* parentTransform = rect ? rect->Parent() : nullptr;
  const auto* parent = dynamic_cast<const Engine::RectTransform*>(parentTransform);
  if (!parent) return;
  const float z = parent->EulerAngles().z;
  float angle = Engine::Mathf::Repeat(-z, 360.0f);
  if (angle > 180.0f) angle -= 360.0f;
  const Engine::Vector2 parentSize = parent->Size();
  // A parent with no area yet has no shape to turn into; filling it is right once it has one.
  const bool quarterTurn =
      std::abs(std::abs(angle) - 90.0f) <= kAngleTolerance && parentSize.x > 0.0f && parentSize.y > 0.0f;
  // Anchors are fractions of the unturned parent. For 200 by 100, r is 2: x runs from 0.25 to
  // 0.75, 100 wide, and y from -0.5 to 1.5, 200 tall.
  if (quarterTurn) {
    const float r = parentSize.x / parentSize.y;
    rect->SetAnchorMin({0.5f - 0.5f / r, 0.5f - 0.5f * r});
    rect->SetAnchorMax({0.5f + 0.5f / r, 0.5f + 0.5f * r});
  } else {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
  }
  rect->SetAnchoredPosition(Engine::Vector2::Zero);
  rect->SetOffsetMin(Engine::Vector2::Zero);
  rect->SetOffsetMax(Engine::Vector2::Zero);
  _previousParentEulerZAngle = z;
}

}  // namespace Common::Scripts::UI::Utils
