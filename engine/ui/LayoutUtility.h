#pragma once

#include <functional>

namespace Engine {

class ILayoutElement;
class RectTransform;

// Reads the layout sizes an element offers, from all active layout elements on its object: the one
// with the highest priority gives each value, the largest value among equal priorities, and a negative
// value means "no opinion" (the next priority down is asked). Axis 0 is horizontal, 1 vertical.
// Stateless; main thread.
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, int axis);
  // Never below the minimum size.
  static float GetPreferredSize(const RectTransform& rect, int axis);
  static float GetFlexibleSize(const RectTransform& rect, int axis);

  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
  static float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
  static float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

  // The value `property` reads from the deciding element, or `defaultValue` when none has an opinion.
  static float GetLayoutProperty(const RectTransform& rect,
                                 const std::function<float(const ILayoutElement&)>& property,
                                 float defaultValue);
};

}  // namespace Engine
