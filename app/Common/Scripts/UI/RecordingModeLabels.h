#pragma once

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Vantori::Common::UI {

// Shows the chosen recording mode's label bright and the other dimmed, following the recording
// manager while enabled. Main thread only.
class RecordingModeLabels : public Engine::Component {
 public:
  // Set in the scene.
  void SetLabels(Engine::Text* photo, Engine::Text* video);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Apply(RecordingManager::RecordingMode mode);

  Engine::Ref<Engine::Text> _photoLabel;
  Engine::Ref<Engine::Text> _videoLabel;
  Engine::Ref<RecordingManager> _recordingManager;
};

}  // namespace Vantori::Common::UI
