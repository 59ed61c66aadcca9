#pragma once

#include "engine/core/Ref.h"
#include "platform/dialogs/DialogLayer.h"
#include "platform/dialogs/DialogPresenter.h"

namespace Platform {

// Draws the dialog as a modal layer over the app's current scene, built when a dialog is shown and removed
// when it is answered. With no scene nothing is drawn; the dialog can still be answered headless.
class DialogLayerPresenter : public DialogPresenter {
 public:
  void Show(const DialogRequest& request) override;
  void Hide() override;

 private:
  Engine::Ref<DialogLayer> layer_;
};

}  // namespace Platform
