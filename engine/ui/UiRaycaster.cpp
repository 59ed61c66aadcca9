/*
 * Turns a screen point into the graphics under it by walking canvases and their graphics from
 * front to back. ForEachHit owns that order and the Hits test; Raycast and RaycastAll differ only
 * in the callback, which stops at the first hit or collects them all. Nothing is cached, so each
 * query reads the scene as it is.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Top-level canvases, the front-most first.
std::vector<Canvas*> CanvasesFrontToBack(const Scene& scene) {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : scene.FindAll<Canvas>()) {
    // Nested canvases are left out because their graphics are gathered from the root canvas's
    // object; listing both would report a graphic twice.
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) canvases.push_back(canvas);
  }
  // Among equal sorting orders the later canvas paints on top.
  std::reverse(canvases.begin(), canvases.end());
  // Stability keeps the reversed order among equals: A(0), B(5), C(0) reverses to C, B, A and
  // sorts to B, C, A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->SortingOrder() > b->SortingOrder(); });
  return canvases;
}

bool Hits(const Graphic& graphic, Vector2 point) {
  // The graphic's own flags and rectangle come first, so the mask and group checks run only for
  // graphics under the point.
  if (!graphic.RaycastTarget() || !graphic.IsActiveAndEnabled()) return false;
  const RectTransform* rect = graphic.GetRectTransform();
  if (!rect || !rect->ContainsScreenPoint(point)) return false;
  const SceneObject& owner = graphic.Owner();
  return RectMask::PassesMasks(owner, point) && CanvasGroup::BlocksRaycastsAt(owner) &&
         graphic.IsRaycastLocationValid(point);
}

// Calls f with each hit, front to back, until it returns false.
template <class F>
void ForEachHit(const Scene& scene, Vector2 point, F&& f) {
  for (Canvas* canvas : CanvasesFrontToBack(scene)) {
    const std::vector<Graphic*> graphics =
        canvas->Owner().GetComponentsInChildren<Graphic>(Inactive::Exclude);
    for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
      // The return leaves both loops, so no canvas further back is searched once f declines more.
      if (Hits(**g, point) && !f(*g)) return;
    }
  }
}

}  // namespace

std::vector<Graphic*> UiRaycaster::RaycastAll(const Scene& scene, Vector2 screenPoint) {
  std::vector<Graphic*> hits;
  ForEachHit(scene, screenPoint, [&](Graphic* g) {
    hits.push_back(g);
    return true;
  });
  return hits;
}

Graphic* UiRaycaster::Raycast(const Scene& scene, Vector2 screenPoint) {
  Graphic* hit = nullptr;
  ForEachHit(scene, screenPoint, [&](Graphic* g) {
    hit = g;
    return false;
  });
  return hit;
}

}  // namespace Engine
