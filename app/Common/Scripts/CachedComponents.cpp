/*
 * Finds sibling engine components on first use and keeps them in weak handles, so that every
 * getter shares one path through Cached.
 */
#include "app/Common/Scripts/CachedComponents.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts {

namespace {

// Get reads null both before the first lookup and after the component is destroyed, so one test
// covers both cases and a replaced component is picked up.
template <class T>
T* Cached(Engine::Ref<T>& cache, const Engine::Component& owner) {
  if (T* cached = cache.Get()) return cached;
  cache = owner.GetComponent<T>();
  return cache.Get();
}

}  // namespace

Engine::Transform* CachedComponents::CachedTransform() {
  return Cached(_cachedTransform, *this);
}

Engine::RectTransform* CachedComponents::CachedRectTransform() {
  return Cached(_cachedRectTransform, *this);
}

Engine::Graphic* CachedComponents::CachedGraphic() {
  return Cached(_cachedGraphic, *this);
}

Engine::CanvasGroup* CachedComponents::CachedCanvasGroup() {
  return Cached(_cachedCanvasGroup, *this);
}

}  // namespace Common::Scripts
