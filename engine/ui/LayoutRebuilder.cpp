/*
 * Finds which rectangle a layout change must be worked out from and runs the layout pass over its
 * subtree. Marking climbs to the layout root and hands it to the scene's CanvasUpdate service;
 * Rebuild walks down from a root four times, alternating Calculate, which gathers sizes from the
 * bottom up, and Control, which applies them from the top down.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

template <class I>
std::vector<I*> Active(const SceneObject& object) {
  std::vector<I*> found;
  for (const auto& c : object.Components()) {
    if (auto* i = dynamic_cast<I*>(c.get()); i && c->IsActiveAndEnabled()) found.push_back(i);
  }
  return found;
}

RectTransform* AsRect(SceneObject& object) {
  return dynamic_cast<RectTransform*>(&object.GetTransform());
}

// Children come first because a group's own sizes are worked out from what its children offer. An
// inactive object, or one without a RectTransform, ends the descent.
template <class F>
void Calculate(SceneObject& object, F&& calculate) {
  if (!object.ActiveInHierarchy() || !AsRect(object)) return;
  const std::vector<ILayoutElement*> elements = Active<ILayoutElement>(object);
  // Without layout components the subtree below holds its own roots.
  if (elements.empty() && Active<ILayoutGroup>(object).empty()) return;
  for (int i = 0; i < object.ChildCount(); ++i) Calculate(object.Child(i), calculate);
  for (ILayoutElement* e : elements) calculate(*e);
}

// The object's controllers run before the descent, so children see the rectangles their parent has
// just given them. An object with no active controller ends the walk.
template <class F>
void Control(SceneObject& object, F&& control) {
  if (!object.ActiveInHierarchy() || !AsRect(object)) return;
  const std::vector<ILayoutController*> controllers = Active<ILayoutController>(object);
  if (controllers.empty()) return;
  // Self controllers settle the object's own size before a group on it divides that size among the
  // children.
  for (ILayoutController* c : controllers) {
    if (dynamic_cast<ILayoutSelfController*>(c)) control(*c);
  }
  for (ILayoutController* c : controllers) {
    if (!dynamic_cast<ILayoutSelfController*>(c)) control(*c);
  }
  for (int i = 0; i < object.ChildCount(); ++i) Control(object.Child(i), control);
}

bool HasActiveGroup(const SceneObject& object) {
  return !Active<ILayoutGroup>(object).empty();
}

// A root that only offers sizes has nobody to use them: no pass needed.
bool IsController(const SceneObject& object) {
  return !Active<ILayoutController>(object).empty();
}

}  // namespace

// The climb stops at the first parent without an active group, even if a group sits higher up. In
// a chain of group A, plain B, group C and leaf D, the root of D is C. Null means that no layout
// depends on this rectangle.
static RectTransform* LayoutRootOf(RectTransform& rect) {
  RectTransform* root = &rect;
  for (SceneObject* parent = rect.Owner().Parent(); parent && AsRect(*parent) && HasActiveGroup(*parent);
       parent = parent->Parent()) {
    root = AsRect(*parent);
  }
  if (root == &rect && !IsController(rect.Owner())) return nullptr;
  return root;
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  if (!rect.IsAlive()) return;
  if (RectTransform* root = LayoutRootOf(rect)) rect.GetScene().Service<CanvasUpdate>().MarkForRebuild(*root);
}

// Starts at the given rectangle without climbing to its root, so groups above it are not run here.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  Rebuild(rect);
}

// Horizontal sizes are applied before vertical ones are calculated, so a height may depend on the
// final width, as with wrapped text.
void LayoutRebuilder::Rebuild(RectTransform& root) {
  SceneObject& object = root.Owner();
  Calculate(object, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
  Control(object, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
  Calculate(object, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
  Control(object, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

}  // namespace Engine
