#pragma once

#include <optional>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/Utils/FpsCounter.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Common::Scripts::UI::Utils {

// A debug panel that writes the frame rate into its label every frame while it is active: the
// smoothed rate, or in interval mode the rate of the last completed interval, as a whole number
// ("60 fps"). Frames are measured in scaled time. The counter is made on the panel's first frame with
// the panel's settings. Main thread only; the label belongs to the scene.
class FPSCounterPanel : public Vantori::Common::UI::AbstractPanel {
 public:
  // Set in the scene.
  bool UseContinuousSmoothMode() const { return _useContinuousSmoothMode; }
  void SetUseContinuousSmoothMode(bool smooth) { _useContinuousSmoothMode = smooth; }
  float UpdateIntervalInSeconds() const { return _updateIntervalInSeconds; }
  void SetUpdateIntervalInSeconds(float seconds) { _updateIntervalInSeconds = seconds; }
  float SmoothedFpsResponsiveness01() const { return _smoothedFpsResponsiveness_01; }
  void SetSmoothedFpsResponsiveness01(float responsiveness) {
    _smoothedFpsResponsiveness_01 = responsiveness;
  }
  Engine::Text* FpsText() const { return _fpsText.Get(); }
  void SetFpsText(Engine::Text* text) { _fpsText = text; }

  // Null until the panel's first frame.
  const ::Common::Scripts::Utils::FpsCounter* Counter() const {
    return _fpsCounter ? &*_fpsCounter : nullptr;
  }

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  bool _useContinuousSmoothMode = true;
  float _updateIntervalInSeconds = 0.3f;
  float _smoothedFpsResponsiveness_01 = 0.2f;
  Engine::Ref<Engine::Text> _fpsText;
  std::optional<::Common::Scripts::Utils::FpsCounter> _fpsCounter;
};

}  // namespace Common::Scripts::UI::Utils
