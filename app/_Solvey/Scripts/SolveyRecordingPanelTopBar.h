#pragma once

#include <cstdint>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace Vantori::Solvey::PostProcessing {
class SolveyModule;
}

namespace Vantori::Solvey::UI {

// The tuning bar at the top of the recording screen: a pro-mode toggle that switches the effect's
// extra mode and shows two sliders for its threshold sensitivity and smoothing. The bar and the effect
// follow each other's changes (the effect's events set the sliders without notifying them, so nothing
// loops). The controls are hidden while a recording runs. Main thread only.
class SolveyRecordingPanelTopBar : public Engine::Component {
 public:
  // Bound to the controls in the scene.
  void OnProModeToggleValueChange(bool on);
  void OnThresholdSensitivitySliderValueChange(float value);
  void OnSmoothingSliderValueChange(float value);
  void ShowProSliders(bool show);

  // Set in the scene; the sliders' ranges are the scene's too.
  Engine::Toggle* ProModeToggle() const { return _proModeToggle.Get(); }
  void SetProModeToggle(Engine::Toggle* toggle) { _proModeToggle = toggle; }
  Engine::SceneObject* ProSlidersRoot() const { return _proSlidersRoot.Get(); }
  void SetProSlidersRoot(Engine::SceneObject* root) { _proSlidersRoot = root; }
  Engine::Slider* ThresholdSensitivitySlider() const { return _thresholdSensitivitySlider.Get(); }
  void SetThresholdSensitivitySlider(Engine::Slider* slider) { _thresholdSensitivitySlider = slider; }
  Engine::Slider* SmoothingSlider() const { return _smoothingSlider.Get(); }
  void SetSmoothingSlider(Engine::Slider* slider) { _smoothingSlider = slider; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  using StartRecordingResult = Common::RecordingManager::StartRecordingResult;
  using StopRecordingResult = Common::RecordingManager::StopRecordingResult;

  void OnSelectEffectValueChange(std::int32_t value);
  void OnThresholdSensitivityValueChange(float value);
  void OnSmoothingValueChange(float value);
  void OnStartRecording(StartRecordingResult result);
  void OnStopRecording(StopRecordingResult result);
  void SetProModeToggleActive(bool active);

  Engine::Ref<Engine::Toggle> _proModeToggle;
  Engine::Ref<Engine::SceneObject> _proSlidersRoot;
  Engine::Ref<Engine::Slider> _thresholdSensitivitySlider;
  Engine::Ref<Engine::Slider> _smoothingSlider;
  Engine::Ref<PostProcessing::SolveyModule> _solveyModule;
  Engine::Ref<Common::RecordingManager> _recordingManager;
};

}  // namespace Vantori::Solvey::UI
