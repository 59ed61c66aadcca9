#pragma once

#include "engine/core/Ref.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Common::Scripts::UI::Utils {

// Keeps its element covering its parent when the parent is turned: at a quarter turn (either way) the
// element, centred, becomes as wide as the parent is tall and as tall as it is wide; at any other angle
// it fills the parent. It refits on creation, when its rectangle changes size and in every frame in
// which the parent's angle has changed. Adds a RectTransform if the object has none. Main thread.
class RotatedNodeFillParent : public Engine::UIBehaviour {
 public:
  // Refits now.
  void Fit();

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnRectTransformDimensionsChange() override;

 private:
  Engine::Ref<Engine::RectTransform> rectTransform;
  float _previousParentEulerZAngle = -1.0f;
};

}  // namespace Common::Scripts::UI::Utils
