#pragma once

#include "engine/core/Ref.h"
#include "platform/permissions/PermissionLayer.h"
#include "platform/permissions/PermissionPresenter.h"

namespace Platform {

// Draws the question as a modal layer over the app's current scene, built when it is asked and removed once
// it is answered. With no scene, or once the layer's scene is gone, nothing is drawn; the question can
// still be answered headless.
class PermissionLayerPresenter : public PermissionPresenter {
 public:
  void Show(const PermissionQuestion& question) override;
  void Hide() override;

 private:
  Engine::Ref<PermissionLayer> layer_;
};

}  // namespace Platform
