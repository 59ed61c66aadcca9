#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class SceneObject;
}

namespace Vantori::Common {
class RecordingManager;
}

namespace Vantori::Common::UI {

// Marks an option of the settings sheet's countdown or duration page as the one in force: each time
// the page comes up, the marker shows exactly when the recording manager holds the option's value.
// Main thread only.
class ChosenOptionMarker : public Engine::Component {
 public:
  enum class Setting { Countdown, Duration };

  // Set in the scene.
  void SetOption(Setting setting, std::int32_t value) {
    _setting = setting;
    _value = value;
  }
  void SetMarker(Engine::SceneObject* marker) { _marker = marker; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Setting _setting = Setting::Countdown;
  std::int32_t _value = 0;
  Engine::Ref<Engine::SceneObject> _marker;
  Engine::Ref<RecordingManager> _recordingManager;
};

}  // namespace Vantori::Common::UI
