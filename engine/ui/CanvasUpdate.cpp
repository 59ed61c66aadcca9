/*
 * Runs a scene's layout pass from its paint phase or on direct request. Each round places the
 * top-level canvases, rebuilds the marked roots and then reports size changes, so that layout
 * works from the current screen size and callbacks see the rebuilt rectangles. Roots marked during
 * a round collect in pending_ for the next one.
 */
#include "engine/ui/CanvasUpdate.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

CanvasUpdate::CanvasUpdate(Scene& scene) : scene_(scene) {
  paintToken_ = scene.PaintPhase().Add([this] { Run(); });
}

CanvasUpdate::~CanvasUpdate() {
  // The callback captures this, so it must not outlive the object.
  scene_.PaintPhase().Remove(paintToken_);
}

void CanvasUpdate::MarkForRebuild(RectTransform& layoutRoot) {
  if (!IsPending(layoutRoot)) pending_.emplace_back(&layoutRoot);
}

bool CanvasUpdate::IsPending(const RectTransform& layoutRoot) const {
  return std::any_of(pending_.begin(), pending_.end(),
                     [&](const Ref<RectTransform>& r) { return r.Get() == &layoutRoot; });
}

void CanvasUpdate::Run() {
  if (running_) return;
  running_ = true;
  // Also runs outside a frame (the painter, ForceUpdateCanvases): keep destroyed objects' memory
  // until the pass is over, and let no fault of one element stop the pass for all the others.
  const Scene::ReleaseHold hold = scene_.HoldReleases();
  // Size changes can mark more layout; a few rounds settle any sane interface.
  for (int round = 0; round < 4; ++round) {
    PlaceRootCanvases();
    batch_.clear();
    // The swap leaves pending_ empty to take marks made during the rebuilds, so the loop never
    // walks a growing list and a root being rebuilt can be marked again.
    batch_.swap(pending_);
    for (const Ref<RectTransform>& ref : batch_) {
      RectTransform* root = ref.Get();
      if (root && root->Owner().ActiveInHierarchy()) Guarded([&] { LayoutRebuilder::Rebuild(*root); });
    }
    NotifySizeChanges();
    // Marks left after the fourth round stay in pending_ for the next Run.
    if (pending_.empty()) break;
  }
  running_ = false;
}

void CanvasUpdate::PlaceRootCanvases() {
  canvases_.clear();
  for (const auto& root : scene_.Roots()) {
    root->Visit(
        [&](const SceneObject& o) {
          if (auto* canvas = o.GetComponent<Canvas>()) canvases_.push_back(canvas);
          return true;
        },
        Inactive::Exclude);
  }
  for (Canvas* canvas : canvases_) {
    if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas()) canvas->UpdateRootRect();
  }
}

void CanvasUpdate::NotifySizeChanges() {
  changed_.clear();
  for (const auto& root : scene_.Roots()) {
    root->Visit(
        [&](const SceneObject& o) {
          if (auto* rect = dynamic_cast<RectTransform*>(&o.GetTransform())) {
            const Vector2 size = rect->Size();
            if (size != rect->lastSize_) {
              // Stored before the callbacks, so one change is reported once; inactive objects are
              // not visited and keep their old value until they are active again.
              rect->lastSize_ = size;
              changed_.push_back(rect);
            }
          }
          return true;
        },
        Inactive::Exclude);
  }
  // Callbacks wait until the walk is over, since they may change the hierarchy; one may also
  // destroy the rectangle, hence the IsAlive checks.
  for (RectTransform* rect : changed_) {
    for (UIBehaviour* behaviour : rect->Owner().GetComponents<UIBehaviour>()) {
      if (rect->IsAlive() && behaviour->IsActiveAndEnabled()) {
        Guarded([&] { behaviour->OnRectTransformDimensionsChange(); });
      }
    }
    if (rect->IsAlive()) Guarded([&] { rect->DimensionsChanged().Raise(); });
  }
}

}  // namespace Engine
