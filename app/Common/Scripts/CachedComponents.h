#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Common::Scripts {

// A component base that caches the lookup of engine components on its own scene object. Each getter
// returns the cached component while it lives, and otherwise looks it up again (so a missing component
// is looked up on every read and reads as null). Main thread only; the cache owns nothing.
class CachedComponents : public Engine::Component {
 public:
  virtual Engine::Transform* CachedTransform();
  // Null on an object that is not an interface element.
  virtual Engine::RectTransform* CachedRectTransform();
  // The drawable interface element.
  virtual Engine::Graphic* CachedGraphic();
  // The group that carries alpha and the interactable flag.
  virtual Engine::CanvasGroup* CachedCanvasGroup();

 protected:
  Engine::Ref<Engine::Transform> _cachedTransform;
  Engine::Ref<Engine::RectTransform> _cachedRectTransform;
  Engine::Ref<Engine::Graphic> _cachedGraphic;
  Engine::Ref<Engine::CanvasGroup> _cachedCanvasGroup;
};

}  // namespace Common::Scripts
