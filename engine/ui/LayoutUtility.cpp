/*
 * Answers what minimum, preferred or flexible size an object offers by putting one question to its
 * active layout elements. The size getters choose the property for the axis and leave the choice
 * between elements to GetLayoutProperty, which runs anew on each call and caches nothing.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                   : GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
  const float preferred = axis == 0
                              ? GetLayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
                              : GetLayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
  // The two sizes are decided separately and may come from different elements; a minimum of 50
  // with a preferred 30 gives 50.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
  return axis == 0 ? GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
                   : GetLayoutProperty(
                         rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

float LayoutUtility::GetLayoutProperty(const RectTransform& rect,
                                       const std::function<float(const ILayoutElement&)>& property,
                                       float defaultValue) {
  float value = defaultValue;
  bool decided = false;
  // Means nothing until an element has decided, so elements with a negative priority can still
  // win.
  int priority = 0;
  for (const auto& component : rect.Owner().Components()) {
    const auto* element = dynamic_cast<const ILayoutElement*>(component.get());
    if (!element || !component->IsActiveAndEnabled()) continue;
    const int elementPriority = element->LayoutPriority();
    if (decided && elementPriority < priority) continue;
    const float candidate = property(*element);
    // Skipped before the priority is recorded, so an element without an opinion doesn't shut out
    // lower ones. With offers of 50 and 80 at priority 0 and -1 at priority 1, the result is 80;
    // if priority 1 offers 30 instead, the result is 30.
    if (candidate < 0.0f) continue;
    if (!decided || elementPriority > priority) {
      value = candidate;
      priority = elementPriority;
      decided = true;
    } else if (candidate > value) {
      value = candidate;
    }
  }
  return value;
}

}  // namespace Engine
