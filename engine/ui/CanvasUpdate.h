#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Engine {

class Canvas;
class Scene;
class RectTransform;

// The interface pass of one scene, once per frame before painting: top-level canvases take the
// screen's size, marked layout roots are rebuilt, and elements whose rectangle changed size hear of
// it (which may mark more layout, handled in the same pass). Made by the scene on first use.
class CanvasUpdate {
 public:
  explicit CanvasUpdate(Scene& scene);
  ~CanvasUpdate();
  CanvasUpdate(const CanvasUpdate&) = delete;
  CanvasUpdate& operator=(const CanvasUpdate&) = delete;

  void MarkForRebuild(RectTransform& layoutRoot);
  bool IsPending(const RectTransform& layoutRoot) const;
  void Run();

 private:
  void PlaceRootCanvases();
  void NotifySizeChanges();

  Scene& scene_;
  std::vector<Ref<RectTransform>> pending_;
  std::vector<RectTransform*> changed_;
  std::vector<Ref<RectTransform>> batch_;
  std::vector<Canvas*> canvases_;
  Event<>::Token paintToken_;
  bool running_ = false;
};

}  // namespace Engine
