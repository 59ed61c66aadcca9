/*
 * Works out a canvas's scale from the screen size and lays a canvas with no enabled canvas above
 * it over the whole screen. Enabling a canvas requests the scene's CanvasUpdate service, whose
 * pass calls UpdateRootRect before it rebuilds layout. Nested canvases are not placed here and
 * take their scale from above.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void Canvas::OnCreate() {
  if (!GetRectTransform()) Owner().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  GetScene().Service<CanvasUpdate>();
}

float Canvas::ScaleFactor() const {
  if (!IsRootCanvas()) {
    const Canvas* parent = Owner().Parent() ? Owner().Parent()->GetComponentInParent<Canvas>() : nullptr;
    return parent ? parent->ScaleFactor() : 1.0f;
  }
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  if (width <= 0.0f || height <= 0.0f || referenceResolution_.x <= 0.0f || referenceResolution_.y <= 0.0f) {
    return 1.0f;
  }
  // Blending logarithms lets opposite ratios cancel: with a match of 0.5, ratios of 2 and 0.5 give
  // logs 1 and -1 and so a factor of 1, where a plain average would give 1.25.
  const float logWidth = std::log2(width / referenceResolution_.x);
  const float logHeight = std::log2(height / referenceResolution_.y);
  return std::pow(2.0f, logWidth + (logHeight - logWidth) * match_);
}

bool Canvas::IsRootCanvas() const {
  // The search starts at the parent, so this canvas's own enabled state plays no part.
  for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
    if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return false;
  }
  return true;
}

Canvas* Canvas::RootCanvas() {
  Canvas* root = this;
  for (SceneObject* o = Owner().Parent(); o; o = o->Parent()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) root = c;
  }
  return root;
}

void Canvas::UpdateRootRect() {
  RectTransform* rect = GetRectTransform();
  if (!rect || !IsRootCanvas()) return;
  const float scale = ScaleFactor();
  const float width = static_cast<float>(Screen::Width());
  const float height = static_cast<float>(Screen::Height());
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetPivot({0.5f, 0.5f});
  // At scale 2, a 2160 by 3840 screen gives 1080 by 1920 units, which the local scale below
  // stretches back to the full screen.
  rect->SetSizeDelta({width / scale, height / scale});
  rect->SetLocalRotation(Quaternion::Identity);
  rect->SetLocalScale({scale, scale, scale});
  // A top-level element is placed by its anchored position alone: the screen's centre in pixels.
  rect->SetAnchoredPosition3D({width / 2.0f, height / 2.0f, 0.0f});
}

void Canvas::ForceUpdateCanvases() {
  if (Scene* scene = Scene::Current()) scene->Service<CanvasUpdate>().Run();
}

}  // namespace Engine
