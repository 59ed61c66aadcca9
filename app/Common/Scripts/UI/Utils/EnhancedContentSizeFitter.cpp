/*
 * Runs the inherited fit for one axis, then centres the anchors and limits that axis's size, which
 * is why the base call comes first.
 */
#include "app/Common/Scripts/UI/Utils/EnhancedContentSizeFitter.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI::Utils {

void EnhancedContentSizeFitter::SetLayoutHorizontal() {
  ContentSizeFitter::SetLayoutHorizontal();
  CentreAndClamp(Engine::RectAxis::Horizontal, minWidth, maxWidth);
}

void EnhancedContentSizeFitter::SetLayoutVertical() {
  ContentSizeFitter::SetLayoutVertical();
  CentreAndClamp(Engine::RectAxis::Vertical, minHeight, maxHeight);
}

void EnhancedContentSizeFitter::CentreAndClamp(Engine::RectAxis axis, float min, float max) {
  Engine::RectTransform* rect = GetRectTransform();
  if (!rect) return;
  // The fitted size is read before the anchors move, so stretched anchors do not change it.
  const Engine::Vector2 size = rect->Size();
  const float fitted = axis == Engine::RectAxis::Horizontal ? size.x : size.y;
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetAnchorMin({0.5f, 0.5f});
  if (axis == Engine::RectAxis::Horizontal) {
    // Moving the anchors can also resize the other axis if it was stretched, so its earlier size
    // is written back, unclamped.
    rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Vertical, size.y);
  } else {
    rect->SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, size.x);
  }
  // The minimum is applied last: with limits 0 and 500 a fitted 620 becomes 500, and with limits
  // 600 and 500 it becomes 600.
  rect->SetSizeWithCurrentAnchors(axis, std::max(min, std::min(fitted, max)));
}

}  // namespace Common::Scripts::UI::Utils
