/*
 * Keeps a toggle and two sliders in step with an effect module, and takes them off the screen
 * while a recording runs. OnCreate finds the module and the recording manager once; OnEnable
 * copies the module's current values into the sliders and subscribes to both, and OnDisable
 * unsubscribes. A user's change goes from control to module, and the module's events lead back to
 * the sliders. Each reference is tested before use, so a missing control, module or manager drops
 * just its own part of the work.
 */
#include "app/_Solvey/Scripts/SolveyRecordingPanelTopBar.h"

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"

namespace Vantori::Solvey::UI {

using PostProcessing::SolveyModule;

// Inactive objects are searched too, so the lookup does not depend on what is switched on at
// creation. The cast yields null when the camera carries another kind of post-processing module.
void SolveyRecordingPanelTopBar::OnCreate() {
  const Engine::Scene& scene = GetScene();
  if (auto* camera = scene.Find<Common::DeviceCameraManager>(Engine::Inactive::Include)) {
    _solveyModule = dynamic_cast<SolveyModule*>(camera->PostProcessingModule());
  }
  _recordingManager = scene.Find<Common::RecordingManager>(Engine::Inactive::Include);
}

// The toggle keeps the state it has in the scene; the effect's mode is not read back into it.
void SolveyRecordingPanelTopBar::OnEnable() {
  const Engine::Toggle* toggle = _proModeToggle.Get();
  ShowProSliders(toggle && toggle->IsOn());
  if (SolveyModule* module = _solveyModule.Get()) {
    // The handlers are called directly because the events report later changes only; without this
    // the sliders would show their scene values until the next change.
    OnThresholdSensitivityValueChange(module->ThresholdSensitivity());
    OnSmoothingValueChange(module->Smoothing());
    module->OnSelectEffectValueChange.Add(this, &SolveyRecordingPanelTopBar::OnSelectEffectValueChange);
    module->OnThresholdSensitivityValueChange.Add(
        this, &SolveyRecordingPanelTopBar::OnThresholdSensitivityValueChange);
    module->OnSmoothingValueChange.Add(this, &SolveyRecordingPanelTopBar::OnSmoothingValueChange);
  }
  if (Common::RecordingManager* recording = _recordingManager.Get()) {
    recording->OnStartRecording.Add(this, &SolveyRecordingPanelTopBar::OnStartRecording);
    recording->OnStopRecording.Add(this, &SolveyRecordingPanelTopBar::OnStopRecording);
  }
  // A recording that stopped while this component was disabled was not heard here, so the toggle
  // it had hidden is brought back.
  SetProModeToggleActive(true);
}

void SolveyRecordingPanelTopBar::OnDisable() {
  if (SolveyModule* module = _solveyModule.Get()) {
    module->OnSelectEffectValueChange.Remove(this, &SolveyRecordingPanelTopBar::OnSelectEffectValueChange);
    module->OnThresholdSensitivityValueChange.Remove(
        this, &SolveyRecordingPanelTopBar::OnThresholdSensitivityValueChange);
    module->OnSmoothingValueChange.Remove(this, &SolveyRecordingPanelTopBar::OnSmoothingValueChange);
  }
  if (Common::RecordingManager* recording = _recordingManager.Get()) {
    recording->OnStartRecording.Remove(this, &SolveyRecordingPanelTopBar::OnStartRecording);
    recording->OnStopRecording.Remove(this, &SolveyRecordingPanelTopBar::OnStopRecording);
  }
}

// The effect's event that follows sets the sliders' visibility again, to the same value.
void SolveyRecordingPanelTopBar::OnProModeToggleValueChange(bool on) {
  ShowProSliders(on);
  if (SolveyModule* module = _solveyModule.Get()) module->SetSelectEffect(on ? 1 : 0);
}

void SolveyRecordingPanelTopBar::OnThresholdSensitivitySliderValueChange(float value) {
  if (SolveyModule* module = _solveyModule.Get()) module->SetThresholdSensitivity(value);
}

void SolveyRecordingPanelTopBar::OnSmoothingSliderValueChange(float value) {
  if (SolveyModule* module = _solveyModule.Get()) module->SetSmoothing(value);
}

void SolveyRecordingPanelTopBar::ShowProSliders(bool show) {
  if (Engine::SceneObject* root = _proSlidersRoot.Get()) root->SetActive(show);
}

void SolveyRecordingPanelTopBar::OnSelectEffectValueChange(std::int32_t value) {
  // Mode 1 is the one OnProModeToggleValueChange selects for "on"; any other value, such as 0,
  // hides the sliders.
  ShowProSliders(value == 1);
}

void SolveyRecordingPanelTopBar::OnThresholdSensitivityValueChange(float value) {
  if (Engine::Slider* slider = _thresholdSensitivitySlider.Get()) slider->SetValueWithoutNotify(value);
}

void SolveyRecordingPanelTopBar::OnSmoothingValueChange(float value) {
  if (Engine::Slider* slider = _smoothingSlider.Get()) slider->SetValueWithoutNotify(value);
}

void SolveyRecordingPanelTopBar::OnStartRecording(StartRecordingResult result) {
  // After a failed start the controls stay as they are.
  if (result != StartRecordingResult::Success) return;
  SetProModeToggleActive(false);
  ShowProSliders(false);
}

// The result is ignored, so the controls return after a failed stop too. Hiding the toggle did not
// change its value, so IsOn() still tells whether the sliders were open.
void SolveyRecordingPanelTopBar::OnStopRecording(StopRecordingResult) {
  const Engine::Toggle* toggle = _proModeToggle.Get();
  if (!toggle) return;
  SetProModeToggleActive(true);
  ShowProSliders(toggle->IsOn());
}

void SolveyRecordingPanelTopBar::SetProModeToggleActive(bool active) {
  if (Engine::Toggle* toggle = _proModeToggle.Get()) toggle->Owner().SetActive(active);
}

}  // namespace Vantori::Solvey::UI
