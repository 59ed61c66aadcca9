#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Vantori::Common::UI {

class MainPanel;

// The hints for setting up the scene before filming: one set for a chosen background picture, one for
// none. Follows the main panel in and out. Main thread only.
class SceneInstructionsPanel : public AbstractPanel {
 public:
  void SetInstructionsWithBackground(bool hasBackground);

  // Set in the scene.
  void SetBackgroundInstructions(Engine::SceneObject* hints) { _backgroundInstructions = hints; }
  void SetNoBackgroundInstructions(Engine::SceneObject* hints) { _noBackgroundInstructions = hints; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnMainPanelHide(HideContinuation done);

  Engine::Ref<Engine::SceneObject> _backgroundInstructions;
  Engine::Ref<Engine::SceneObject> _noBackgroundInstructions;
  Engine::Ref<MainPanel> _mainPainel;
};

}  // namespace Vantori::Common::UI
