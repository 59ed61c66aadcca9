#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"

namespace Vantori::Common {
class DeviceCameraManager;
}

namespace Vantori::Common::UI {

// The live camera screen, the panel every failed or finished take returns to. Each showing starts from
// the plain camera picture with no reference image; the top bar follows it in and out. Main thread
// only.
class MainPanel : public AbstractPanel {
 public:
  // Set in the scene.
  AbstractPanel* TopBarPanel() const { return _topBarPanel.Get(); }
  void SetTopBarPanel(AbstractPanel* panel) { _topBarPanel = panel; }

 protected:
  void OnCreate() override;

 private:
  void OnShowSelf();
  void OnHideSelf(HideContinuation done);

  Engine::Ref<AbstractPanel> _topBarPanel;
  Engine::Ref<DeviceCameraManager> _deviceCameraManager;
};

}  // namespace Vantori::Common::UI
