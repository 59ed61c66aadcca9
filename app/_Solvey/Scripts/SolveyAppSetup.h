#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"

namespace Common::Scripts::UI {
class BackgroundImageData;
class DeviceOrientationManager;
}  // namespace Common::Scripts::UI

namespace Vantori::Common {
class DeviceCameraManager;
class PostRecordingPanel;
namespace UI {
class AbstractPanel;
class BackgroundSelectionPanel;
class MainPanel;
class SceneInstructionsPanel;
}  // namespace UI
}  // namespace Vantori::Common

namespace Vantori::Solvey {

class SolveyControlBarPanel;

// Adds this app's own interface parts to the scene and connects them: the background picker, the
// effect, the control bar, the main panel and the scene hints. Sits on the effect module's object.
// Main thread only.
class SolveyAppSetup : public Engine::Component {
 public:
  // An interface part and where its copy goes (the scene's root when the parent is none or gone).
  struct TemplateObject {
    Engine::Template recipe;
    Engine::Ref<Engine::SceneObject> parent;
  };

  // Set in the scene: the parts added on creation, in order.
  void SetAssociatedTemplateObjects(std::vector<TemplateObject> templates) {
    _associatedTemplateObjects = std::move(templates);
  }

 protected:
  void OnCreate() override;

 private:
  void OnBackgroundImageSet(::Common::Scripts::UI::BackgroundImageData imageData);
  void SelectBackground();
  void OnMainPanelHide(std::function<void()> done);
  void OnPostRecordingPanelHide(std::function<void()> done);

  std::vector<TemplateObject> _associatedTemplateObjects;
  Engine::Ref<Common::UI::SceneInstructionsPanel> _sceneInstructionsPanel;
  Engine::Ref<Common::UI::BackgroundSelectionPanel> _backgroundSelectionPanel;
  Engine::Ref<::Common::Scripts::UI::DeviceOrientationManager> _deviceOrientationManager;
  Engine::Ref<Common::DeviceCameraManager> _deviceCameraManager;
  Engine::Ref<Common::UI::MainPanel> _mainPanel;
  Engine::Ref<SolveyControlBarPanel> _controlBarPanel;
  Engine::Ref<Common::PostRecordingPanel> _postRecordingPanel;
};

}  // namespace Vantori::Solvey
