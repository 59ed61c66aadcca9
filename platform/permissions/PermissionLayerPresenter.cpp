/*
 * Keeps at most one question layer, taking the old one down before drawing the next.
 */
#include "platform/permissions/PermissionLayerPresenter.h"

#include "engine/core/Scene.h"

namespace Platform {

void PermissionLayerPresenter::Show(const PermissionQuestion& question) {
  Hide();
  if (Engine::Scene* scene = Engine::Scene::CurrentOfApp())
    layer_ = Engine::Ref<PermissionLayer>(&PermissionLayer::Build(*scene, question));
}

void PermissionLayerPresenter::Hide() {
  PermissionLayer* layer = layer_.Get();
  // Cleared first, so the presenter holds no reference to the layer while it is destroyed.
  layer_ = {};
  if (layer) Engine::DestroyImmediate(layer->Owner());
}

}  // namespace Platform
