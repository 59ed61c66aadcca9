/*
 * Keeps at most one dialog layer, replacing it on Show and removing it on Hide.
 */
#include "platform/dialogs/DialogLayerPresenter.h"

#include "engine/core/Scene.h"

namespace Platform {

void DialogLayerPresenter::Show(const DialogRequest& request) {
  Hide();
  if (Engine::Scene* scene = Engine::Scene::CurrentOfApp())
    layer_ = Engine::Ref<DialogLayer>(&DialogLayer::Build(*scene, request));
}

void DialogLayerPresenter::Hide() {
  DialogLayer* layer = layer_.Get();
  layer_ = {};
  if (!layer) return;
  // Must come before the destruction, or the layer's OnDestroy would abandon the dialog if it is
  // still shown.
  layer->Release();
  Engine::DestroyImmediate(layer->Owner());
}

}  // namespace Platform
