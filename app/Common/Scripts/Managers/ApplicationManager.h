#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Vantori::Common::UI {
class UiManager;
}

namespace Vantori::Common {

// The component that drives the app from launch to the live camera screen. Here: the debug panels
// of the effect's debug menu, which this app can hide but never shows (each allowed test answers
// false). Main thread only.
class ApplicationManager : public Engine::Component {
 public:
  bool IsMainDebugPanelAllowed() const { return false; }
  bool IsCameraDebugPanelAllowed() const { return false; }
  bool IsFpsCounterPanelAllowed() const { return false; }

  void ShowMainDebugPanel();
  void ShowCameraDebugPanel();
  void ShowFpsCounterPanel();
  void HideMainDebugPanel();
  void HideCameraDebugPanel();
  void HideFPSCounterPanel();
  bool IsMainDebugPanelActiveSelf() const;
  bool IsCameraDebugPanelActiveSelf() const;
  bool IsFpsCounterPanelActiveSelf() const;
  void ToggleMainDebugPanel();
  void ToggleCameraDebugPanel();
  void ToggleFpsCounterPanel();

 protected:
  void OnCreate() override;

 private:
  Engine::Ref<UI::UiManager> _uiManager;
};

}  // namespace Vantori::Common
