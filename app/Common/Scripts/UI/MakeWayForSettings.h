#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class CanvasGroup;
}

namespace Vantori::Common::UI {

class CameraSettingsPanel;

// Fades its element out while the settings sheet is open and back in when it closes, so that what the
// sheet lies over does not show around it. Follows the sheet found in the scene; the element keeps its
// own state otherwise. Main thread only.
class MakeWayForSettings : public Engine::Component {
 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void FadeTo(float alpha);
  void OnSheetShown();
  void OnSheetHiding();
  bool SheetIsUp() const;

  Engine::Ref<CameraSettingsPanel> _sheet;
  Engine::Ref<Engine::CanvasGroup> _group;
};

}  // namespace Vantori::Common::UI
