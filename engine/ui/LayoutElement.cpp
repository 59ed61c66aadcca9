/*
 * Holds size overrides for one object and asks for a new layout when what it offers may have
 * changed. Setters compare first and reach SetDirty only on a difference; enabling, disabling and
 * a change of parent go there unconditionally.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void LayoutElement::SetIgnoreLayout(bool ignore) {
  if (ignoreLayout_ == ignore) return;
  ignoreLayout_ = ignore;
  SetDirty();
}

void LayoutElement::SetMinWidth(float value) {
  Set(minWidth_, value);
}
void LayoutElement::SetMinHeight(float value) {
  Set(minHeight_, value);
}
void LayoutElement::SetPreferredWidth(float value) {
  Set(preferredWidth_, value);
}
void LayoutElement::SetPreferredHeight(float value) {
  Set(preferredHeight_, value);
}
void LayoutElement::SetFlexibleWidth(float value) {
  Set(flexibleWidth_, value);
}
void LayoutElement::SetFlexibleHeight(float value) {
  Set(flexibleHeight_, value);
}

void LayoutElement::SetLayoutPriority(int priority) {
  if (layoutPriority_ == priority) return;
  layoutPriority_ = priority;
  SetDirty();
}

void LayoutElement::OnEnable() {
  SetDirty();
}

// Without this the layout would keep sizes worked out from values that no longer count.
void LayoutElement::OnDisable() {
  SetDirty();
}

void LayoutElement::OnTransformParentChanged() {
  SetDirty();
}

// The comparison is exact: going from -1 to -2 still marks the layout, though both mean "no
// opinion".
void LayoutElement::Set(float& field, float value) {
  if (field == value) return;
  field = value;
  SetDirty();
}

void LayoutElement::SetDirty() {
  if (RectTransform* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

}  // namespace Engine
