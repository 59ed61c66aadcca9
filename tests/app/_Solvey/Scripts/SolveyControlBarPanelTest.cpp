#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Ease.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiElements.h"
#include "platform/camera/CameraManager.h"
#include "tests/app/Common/Scripts/UI/RecordingScreenRig.h"

namespace Vantori::Solvey {
namespace {

using RecordingScreenTesting::Mode;
using ReferenceState = PostProcessing::SolveyModule::ReferenceImageState;

// The recording screens with the control bar beside the main panel: the mode labels' holder starting
// at the video position, the thumbnail with its aspect-ratio fitter, the picker toggle on, and a
// portrait default picture.
class SolveyControlBarPanelTest : public ::testing::Test {
 protected:
  SolveyControlBarPanelTest() {
    Engine::SceneObject& object =
        Engine::UiElements::Element(*rig_.mainPanel->Owner().Parent(), "Control Bar Panel").Owner();
    object.SetActive(false);
    bar_ = &object.AddComponent<SolveyControlBarPanel>();
    bar_->SetStartsHidden(false);
    modes_ = &Engine::UiElements::Element(object, "Recording Modes");
    Engine::SceneObject& thumbnail = Engine::UiElements::Element(object, "Background Thumbnail").Owner();
    thumbnail_ = &thumbnail.AddComponent<Engine::RawImage>();
    fitter_ = &thumbnail.AddComponent<Engine::AspectRatioFitter>();
    toggle_ =
        &Engine::UiElements::Element(object, "Background Toggle").Owner().AddComponent<Engine::Toggle>();
    toggle_->SetIsOnWithoutNotify(true);
    bar_->SetRecordingModeToglesRoot(modes_);
    bar_->SetBackgroundSlectionButtonImage(thumbnail_);
    bar_->SetBackgroundSelectToggle(toggle_);
    bar_->SetBackgroundSelectionButtonDefaultImage(&defaultPicture_);
    object.SetActive(true);
    rig_.Step();
  }

  float SelectorX() const { return modes_->AnchoredPosition().x; }

  RecordingScreenTesting::RecordingScreenRig rig_;
  Engine::Texture2D defaultPicture_{90, 160};
  SolveyControlBarPanel* bar_ = nullptr;
  Engine::RectTransform* modes_ = nullptr;
  Engine::RawImage* thumbnail_ = nullptr;
  Engine::AspectRatioFitter* fitter_ = nullptr;
  Engine::Toggle* toggle_ = nullptr;
};

// Before the base's hand-over, shake tracking starts afresh (an earlier movement no longer counts) and
// the effect is asked for its picture of the empty scene.
TEST_F(SolveyControlBarPanelTest,
       PreRecordStartsShakeTrackingAndTheReferenceImageThenShowsTheRecordingPanel) {
  rig_.StartCamera();
  rig_.Shake();
  ASSERT_TRUE(rig_.shake->HasDeviceShaken());
  int preRecords = 0;
  rig_.recording->OnPreRecord.Add([&] {
    ++preRecords;
    EXPECT_FALSE(rig_.shake->HasDeviceShaken());
    EXPECT_EQ(rig_.module->CurrentReferenceImageState(),
              ReferenceState::ShouldTakeReferenceImage_EvenIfNotEnabled);
  });
  bar_->OnPreRecordButtonClick();
  EXPECT_EQ(preRecords, 1);
  EXPECT_TRUE(rig_.mainPanel->IsHidden());
  EXPECT_TRUE(rig_.panel->IsShown());
  EXPECT_TRUE(rig_.camera->IsReferenceImageAlreadyProvided());
  EXPECT_EQ(rig_.Sprite(), &rig_.recordSprite);
}

// A mode click sets the mode at once and slides the selector there over half a second, quintic in and
// out, without rounding.
TEST_F(SolveyControlBarPanelTest, AModeClickSetsTheModeAndSlidesTheSelector) {
  bar_->OnPhotoModeButtonClick();
  EXPECT_EQ(rig_.recording->GetRecordingMode(), Mode::Photo);
  const double clicked = Engine::Time::SinceStartAsDouble();
  EXPECT_EQ(SelectorX(), 0.0f);
  while (Engine::Time::SinceStartAsDouble() - clicked < 0.45) {
    rig_.Step();
    const float t = static_cast<float>((Engine::Time::SinceStartAsDouble() - clicked) / 0.5);
    ASSERT_NEAR(SelectorX(), -200.0f * Engine::Evaluate(Engine::Ease::InOutQuint, t), 1e-3f) << "at " << t;
  }
  rig_.Run(0.1);
  EXPECT_EQ(SelectorX(), -200.0f);

  bar_->OnVideoModeButtonClick();
  EXPECT_EQ(rig_.recording->GetRecordingMode(), Mode::Video);
  rig_.Run(0.6);
  EXPECT_EQ(SelectorX(), 0.0f);
}

// Photo, video, photo in quick succession: the last slide, stepped after the others, decides.
TEST_F(SolveyControlBarPanelTest, QuickModeSwitchesEndWhereTheLastClickAsked) {
  bar_->OnPhotoModeButtonClick();
  rig_.Step(3);
  bar_->OnVideoModeButtonClick();
  rig_.Step(3);
  bar_->OnPhotoModeButtonClick();
  EXPECT_EQ(rig_.recording->GetRecordingMode(), Mode::Photo);
  rig_.Run(0.6);
  EXPECT_EQ(SelectorX(), -200.0f);
  EXPECT_EQ(rig_.recording->GetRecordingMode(), Mode::Photo);
}

// The thumbnail keeps the shown picture's proportions; with no picture (none given, or one that has
// gone) it is the default picture, at its own; the picker toggle goes off either way.
TEST_F(SolveyControlBarPanelTest, TheThumbnailShowsThePictureOrTheDefaultAtItsProportions) {
  Engine::Texture2D landscape(300, 200);
  auto removed = std::make_unique<Engine::Texture2D>(120, 40);
  const Engine::Ref<Engine::Texture> removedRef(removed.get());
  removed.reset();
  struct Case {
    const char* name;
    Engine::Texture* given;
    Engine::Texture* shown;
    float ratio;
  };
  const std::vector<Case> cases = {
      {"a picture", &landscape, &landscape, 1.5f},
      {"none", nullptr, &defaultPicture_, 0.5625f},
      {"a removed picture", removedRef.Get(), &defaultPicture_, 0.5625f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    toggle_->SetIsOnWithoutNotify(true);
    fitter_->SetAspectRatio(1.0f);
    int toggled = 0;
    const auto token = toggle_->OnValueChanged().Add([&](bool) { ++toggled; });
    bar_->SetBackgroundSelectButtonImage(c.given);
    EXPECT_EQ(thumbnail_->GetTexture(), c.shown);
    EXPECT_FLOAT_EQ(fitter_->AspectRatio(), c.ratio);
    EXPECT_FALSE(toggle_->IsOn());
    EXPECT_EQ(toggled, 1);
    toggle_->OnValueChanged().Remove(token);
  }
}

TEST_F(SolveyControlBarPanelTest, TheCameraSwitchTurnsTheCameraAndThePickerButtonRaisesItsAction) {
  Platform::CameraManager* camera = rig_.camera->CameraManager();
  const Platform::FacingRequest facing = camera->RequestedFacing();
  bar_->OnCameraSwitchButtonClick();
  EXPECT_NE(camera->RequestedFacing(), facing);
  bar_->OnCameraSwitchButtonClick();
  EXPECT_EQ(camera->RequestedFacing(), facing);

  int clicks = 0;
  bar_->OnBackgroundSelectionButtonClickAction.Add([&] { ++clicks; });
  bar_->OnBackgroundSelectionButtonClick();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Vantori::Solvey
