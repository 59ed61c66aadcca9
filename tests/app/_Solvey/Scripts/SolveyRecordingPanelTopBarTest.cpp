#include <gtest/gtest.h>

#include "app/_Solvey/Scripts/SolveyRecordingPanelTopBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"
#include "tests/app/Common/Scripts/UI/RecordingScreenRig.h"

namespace Vantori::Solvey::UI {
namespace {

// The recording screens with the tuning bar on top of the recording panel's world: the toggle and the
// sliders bound to the bar as the scene binds them, each control's notifications counted.
class SolveyRecordingPanelTopBarTest : public ::testing::Test {
 protected:
  // The bar is put together inactive and becomes active with the toggle in its scene state.
  void Build(bool toggleOn) {
    Engine::SceneObject& object =
        Engine::UiElements::Element(*rig_.mainPanel->Owner().Parent(), "Recording Panel Top Bar").Owner();
    object.SetActive(false);
    bar_ = &object.AddComponent<SolveyRecordingPanelTopBar>();
    toggle_ = &Engine::UiElements::Element(object, "Pro Mode").Owner().AddComponent<Engine::Toggle>();
    toggle_->SetIsOnWithoutNotify(toggleOn);
    toggle_->OnValueChanged().Add([this](bool on) {
      ++toggleNotes_;
      bar_->OnProModeToggleValueChange(on);
    });
    sliders_ = &Engine::UiElements::Element(object, "Pro Sliders").Owner();
    threshold_ = &Engine::UiElements::Element(*sliders_, "Threshold").Owner().AddComponent<Engine::Slider>();
    threshold_->OnValueChanged().Add([this](float value) {
      ++thresholdNotes_;
      bar_->OnThresholdSensitivitySliderValueChange(value);
    });
    smoothing_ = &Engine::UiElements::Element(*sliders_, "Smoothing").Owner().AddComponent<Engine::Slider>();
    smoothing_->SetMaxValue(0.2f);
    smoothing_->OnValueChanged().Add([this](float value) {
      ++smoothingNotes_;
      bar_->OnSmoothingSliderValueChange(value);
    });
    bar_->SetProModeToggle(toggle_);
    bar_->SetProSlidersRoot(sliders_);
    bar_->SetThresholdSensitivitySlider(threshold_);
    bar_->SetSmoothingSlider(smoothing_);
    object.SetActive(true);
  }

  PostProcessing::SolveyModule& Module() { return *rig_.module; }
  bool SlidersShown() const { return sliders_->ActiveSelf(); }
  bool ToggleShown() const { return toggle_->Owner().ActiveSelf(); }

  RecordingScreenTesting::RecordingScreenRig rig_;
  SolveyRecordingPanelTopBar* bar_ = nullptr;
  Engine::Toggle* toggle_ = nullptr;
  Engine::SceneObject* sliders_ = nullptr;
  Engine::Slider* threshold_ = nullptr;
  Engine::Slider* smoothing_ = nullptr;
  int toggleNotes_ = 0;
  int thresholdNotes_ = 0;
  int smoothingNotes_ = 0;
};

// On enable the sliders show the effect's values without notifying anyone, and are visible exactly
// when the toggle is on in the scene; the effect's mode is not touched.
TEST_F(SolveyRecordingPanelTopBarTest, OnEnableTheSlidersFollowTheToggleAndShowTheEffectsValues) {
  for (const bool toggleOn : {false, true}) {
    SCOPED_TRACE(toggleOn ? "toggle on" : "toggle off");
    Module().SetThresholdSensitivity(0.25f);
    Module().SetSmoothing(0.1f);
    Module().SetSelectEffect(0);
    Build(toggleOn);
    EXPECT_TRUE(ToggleShown());
    EXPECT_EQ(SlidersShown(), toggleOn);
    EXPECT_FLOAT_EQ(threshold_->Value(), 0.25f);
    EXPECT_FLOAT_EQ(smoothing_->Value(), 0.1f);
    EXPECT_EQ(thresholdNotes_ + smoothingNotes_ + toggleNotes_, 0);
    EXPECT_EQ(Module().SelectEffect(), 0);
    bar_->Owner().SetActive(false);
  }
}

TEST_F(SolveyRecordingPanelTopBarTest, TheToggleSwitchesTheProModeAndTheSliders) {
  Build(false);
  toggle_->SetIsOn(true);
  EXPECT_EQ(Module().SelectEffect(), 1);
  EXPECT_TRUE(SlidersShown());
  toggle_->SetIsOn(false);
  EXPECT_EQ(Module().SelectEffect(), 0);
  EXPECT_FALSE(SlidersShown());
}

// A change of the effect's mode from elsewhere (the debug menu) shows or hides the sliders, whatever
// the toggle shows; once the bar is disabled it no longer listens.
TEST_F(SolveyRecordingPanelTopBarTest, TheEffectsModeFromElsewhereShowsTheSliders) {
  Build(false);
  Module().SetSelectEffect(1);
  EXPECT_TRUE(SlidersShown());
  EXPECT_FALSE(toggle_->IsOn());
  Module().SetSelectEffect(0);
  EXPECT_FALSE(SlidersShown());

  bar_->SetEnabled(false);
  Module().SetSelectEffect(1);
  Module().SetThresholdSensitivity(0.75f);
  EXPECT_FALSE(SlidersShown());
  EXPECT_FLOAT_EQ(threshold_->Value(), 0.5f);
}

// A user's slider change reaches the effect, whose event sets the slider back without notifying it,
// so each change is handled once.
TEST_F(SolveyRecordingPanelTopBarTest, SliderChangesReachTheEffectWithoutLooping) {
  Build(true);
  threshold_->SetValue(0.8f);
  smoothing_->SetValue(0.15f);
  EXPECT_FLOAT_EQ(Module().ThresholdSensitivity(), 0.8f);
  EXPECT_FLOAT_EQ(Module().Smoothing(), 0.15f);
  EXPECT_EQ(thresholdNotes_, 1);
  EXPECT_EQ(smoothingNotes_, 1);

  Module().SetThresholdSensitivity(0.3f);
  Module().SetSmoothing(0.05f);
  EXPECT_FLOAT_EQ(threshold_->Value(), 0.3f);
  EXPECT_FLOAT_EQ(smoothing_->Value(), 0.05f);
  EXPECT_EQ(thresholdNotes_, 1);
  EXPECT_EQ(smoothingNotes_, 1);
}

// A recording hides the controls (an effect change still moves the hidden slider); its stop brings
// the toggle back with the sliders as the toggle says.
TEST_F(SolveyRecordingPanelTopBarTest, ARecordingHidesTheControlsUntilItStops) {
  Build(true);
  rig_.StartCamera();
  rig_.recording->SetRecordingDuration(0);
  rig_.recording->StartRecording(nullptr);
  ASSERT_TRUE(rig_.AwaitEvent("Start Success"));
  EXPECT_FALSE(ToggleShown());
  EXPECT_FALSE(SlidersShown());
  Module().SetThresholdSensitivity(0.9f);
  EXPECT_FLOAT_EQ(threshold_->Value(), 0.9f);

  rig_.Run(0.5);
  rig_.recording->StopRecording(0.0f, nullptr);
  ASSERT_TRUE(rig_.AwaitEvent("Stop Success"));
  EXPECT_TRUE(ToggleShown());
  EXPECT_TRUE(SlidersShown());
}

TEST_F(SolveyRecordingPanelTopBarTest, AFailedStartLeavesTheControlsAsTheyWere) {
  for (const bool toggleOn : {false, true}) {
    SCOPED_TRACE(toggleOn ? "toggle on" : "toggle off");
    Build(toggleOn);
    // No picture to record yet: the start fails.
    rig_.recording->StartRecording(nullptr);
    ASSERT_TRUE(rig_.AwaitEvent("Start Error"));
    EXPECT_TRUE(ToggleShown());
    EXPECT_EQ(SlidersShown(), toggleOn);
    rig_.recording->AbortRecording(nullptr);
    bar_->Owner().SetActive(false);
    rig_.events.clear();
  }
}

}  // namespace
}  // namespace Vantori::Solvey::UI
