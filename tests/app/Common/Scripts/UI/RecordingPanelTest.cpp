#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "tests/app/Common/Scripts/UI/RecordingScreenRig.h"

namespace Vantori::Common {
namespace {

using RecordingScreenTesting::Mode;
using RecordingScreenTesting::RecordingScreenRig;

TEST(RecordingPanelTimeTextTest, ReadsSecondsAndHundredthsInFixedWidthDigits) {
  struct Case {
    float seconds;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {0.0f, "<mspace=25>00:00</mspace>"},      {7.5f, "<mspace=25>07:50</mspace>"},
      {123.456f, "<mspace=25>123:45</mspace>"}, {0.05f, "<mspace=25>00:05</mspace>"},
      {59.999f, "<mspace=25>59:99</mspace>"},   {20.0f, "<mspace=25>20:00</mspace>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordingPanel::RecordingTimeText(c.seconds), c.expected) << c.seconds;
  }
}

// With no countdown, a video take runs record → stop on the button without a number in between; the
// label counts up while the info group shows it and the back button is away; the stop puts the button
// back and hides the panel.
TEST(RecordingPanelTest, AVideoTakeWithoutCountdownGoesFromRecordToStopAndBack) {
  RecordingScreenRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  rig.PrepareTake();
  ASSERT_TRUE(rig.panel->IsShown());
  EXPECT_EQ(rig.Sprite(), &rig.recordSprite);
  EXPECT_TRUE(rig.module->IsEnabled());
  EXPECT_FALSE(rig.infoGroup->ActiveSelf());
  EXPECT_TRUE(rig.backButton->ActiveSelf());

  rig.panel->OnRecordButtonClick();
  EXPECT_EQ(rig.timeLabel->GetText(), "<mspace=25>00:00</mspace>");
  std::vector<Engine::Texture*> pictures{rig.Sprite()};
  bool counterShown = false;
  ASSERT_TRUE(rig.StepUntil([&] {
    if (rig.Sprite() != pictures.back()) pictures.push_back(rig.Sprite());
    counterShown = counterShown || rig.counter->Owner().ActiveSelf();
    return !rig.events.empty();
  }));
  ASSERT_TRUE(rig.Noted("Start Success"));
  EXPECT_EQ(pictures, (std::vector<Engine::Texture*>{&rig.recordSprite, &rig.stopSprite}));
  EXPECT_FALSE(counterShown);
  EXPECT_TRUE(rig.infoGroup->ActiveSelf());
  EXPECT_FALSE(rig.backButton->ActiveSelf());
  EXPECT_TRUE(rig.StepUntil([&] { return rig.timeLabel->GetText().starts_with("<mspace=25>01:"); }));

  rig.panel->OnRecordButtonClick();
  ASSERT_TRUE(rig.AwaitEvent("Stop Success"));
  EXPECT_EQ(rig.Sprite(), &rig.recordSprite);
  EXPECT_FALSE(rig.infoGroup->ActiveSelf());
  EXPECT_TRUE(rig.backButton->ActiveSelf());
  EXPECT_TRUE(rig.panel->IsHidden());
  EXPECT_FALSE(rig.panel->Owner().ActiveSelf());
}

// Each countdown second shows its number on the abort picture, the label shrinking from full size to
// nothing over 0.75 seconds, slowly at first (quartic ease-in).
TEST(RecordingPanelTest, EachCountdownNumberShrinksAwayOnTheAbortPicture) {
  RecordingScreenRig rig;
  rig.StartCamera();
  rig.recording->SetCounter(2);
  std::vector<double> raisedAt;
  rig.recording->OnCounter.Add([&](std::int32_t) { raisedAt.push_back(Engine::Time::SinceStartAsDouble()); });
  rig.PrepareTake();
  rig.panel->OnRecordButtonClick();
  ASSERT_EQ(raisedAt.size(), 1u);
  EXPECT_TRUE(rig.counter->Owner().ActiveSelf());
  EXPECT_EQ(rig.counter->GetText(), "2");
  EXPECT_EQ(rig.Sprite(), &rig.abortSprite);

  Engine::Transform& scale = rig.counter->GetTransform();
  EXPECT_EQ(scale.LocalScale().x, 1.0f);
  while (Engine::Time::SinceStartAsDouble() - raisedAt[0] < 0.7) {
    rig.Step();
    const double t = (Engine::Time::SinceStartAsDouble() - raisedAt[0]) / 0.75;
    const float expected = 1.0f - static_cast<float>(std::pow(t, 4.0));
    ASSERT_NEAR(scale.LocalScale().x, expected, 1e-4f) << "at " << t;
    ASSERT_EQ(scale.LocalScale().y, scale.LocalScale().x);
  }
  rig.Run(0.1);
  EXPECT_EQ(scale.LocalScale().x, 0.0f);

  ASSERT_TRUE(rig.StepUntil([&] { return raisedAt.size() == 2; }));
  EXPECT_EQ(rig.counter->GetText(), "1");
  EXPECT_EQ(scale.LocalScale().x, 1.0f);
  EXPECT_EQ(rig.Sprite(), &rig.abortSprite);
  ASSERT_TRUE(rig.AwaitEvent("Start Success"));
  EXPECT_FALSE(rig.counter->Owner().ActiveSelf());
  EXPECT_EQ(rig.Sprite(), &rig.stopSprite);
}

// Aborting a photo's countdown ends the photo: the button shows the photo picture again and no review
// comes; the panel stays, or gives way to the main panel when the scene asks for that.
TEST(RecordingPanelTest, AbortingAPhotoCountdownTakesNoPhoto) {
  for (const bool returnToMain : {false, true}) {
    SCOPED_TRACE(returnToMain ? "return to main panel" : "stay");
    RecordingScreenRig rig([&](RecordingPanel& panel) { panel.SetReturnToMainMenuOnAbort(returnToMain); });
    rig.StartCamera();
    rig.recording->SetRecordingMode(Mode::Photo);
    rig.recording->SetCounter(3);
    rig.PrepareTake();
    EXPECT_EQ(rig.Sprite(), &rig.photoSprite);
    rig.panel->OnRecordButtonClick();
    rig.Run(1.2);
    EXPECT_EQ(rig.counter->GetText(), "2");
    ASSERT_EQ(rig.Sprite(), &rig.abortSprite);

    rig.panel->OnRecordButtonClick();
    EXPECT_EQ(rig.Sprite(), &rig.photoSprite);
    EXPECT_FALSE(rig.counter->Owner().ActiveSelf());
    rig.Run(3.0);
    EXPECT_TRUE(rig.Noted("Abort Success"));
    EXPECT_FALSE(rig.review->IsShown());
    EXPECT_EQ(rig.review->PhotoToShowWith(), nullptr);
    EXPECT_EQ(rig.Sprite(), &rig.photoSprite);
    EXPECT_EQ(rig.panel->IsShown(), !returnToMain);
    EXPECT_EQ(rig.mainPanel->IsShown(), returnToMain);
  }
}

TEST(RecordingPanelTest, APhotoHidesThePanelAndGoesToReview) {
  RecordingScreenRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingMode(Mode::Photo);
  rig.PrepareTake();
  rig.panel->OnRecordButtonClick();
  ASSERT_TRUE(rig.StepUntil([&] { return rig.review->IsShown(); }));
  EXPECT_TRUE(rig.panel->IsHidden());
  EXPECT_NE(rig.review->PhotoToShowWith(), nullptr);
}

// The effect comes on when the panel is shown, or by the scene's choice only once the take has
// started.
TEST(RecordingPanelTest, TheEffectComesOnWithTheShowOrWithTheStart) {
  for (const bool afterCountDown : {false, true}) {
    SCOPED_TRACE(afterCountDown ? "after the countdown" : "on show");
    RecordingScreenRig rig(
        [&](RecordingPanel& panel) { panel.SetEnableEffectAfterCountDown(afterCountDown); });
    rig.StartCamera();
    rig.recording->SetRecordingDuration(0);
    rig.PrepareTake();
    EXPECT_EQ(rig.module->IsEnabled(), !afterCountDown);
    rig.panel->OnRecordButtonClick();
    ASSERT_TRUE(rig.AwaitEvent("Start Success"));
    EXPECT_TRUE(rig.module->IsEnabled());
  }
}

// A moved phone while the effect holds its picture of the empty scene: the keep-still alert comes up,
// the picture goes, the take is given up (the button shows the record picture even in photo mode) and
// the main panel returns 1.25 seconds later. With the reaction off nothing happens.
TEST(RecordingPanelTest, AShakeAfterTheReferenceImageGivesUpTheTake) {
  for (const bool react : {true, false}) {
    SCOPED_TRACE(react ? "reaction on" : "reaction off");
    RecordingScreenRig rig;
    rig.panel->SetAbortRecordingOnCameraShake(react);
    rig.StartCamera();
    rig.recording->SetRecordingMode(Mode::Photo);
    rig.PrepareTake();
    ASSERT_TRUE(rig.camera->IsReferenceImageAlreadyProvided());
    rig.Shake();
    rig.Step();
    if (!react) {
      rig.Run(2.0);
      EXPECT_TRUE(rig.events.empty());
      EXPECT_EQ(rig.Sprite(), &rig.photoSprite);
      EXPECT_FALSE(rig.alert->Owner().ActiveSelf());
      EXPECT_TRUE(rig.camera->IsReferenceImageAlreadyProvided());
      EXPECT_TRUE(rig.panel->IsShown());
      continue;
    }
    EXPECT_TRUE(rig.alert->Owner().ActiveSelf());
    EXPECT_FALSE(rig.camera->IsReferenceImageAlreadyProvided());
    EXPECT_EQ(rig.Sprite(), &rig.recordSprite);
    // A press while the panel is on its way back starts nothing.
    rig.panel->OnRecordButtonClick();
    rig.Step();
    EXPECT_FALSE(rig.recording->IsRecording());
    const double shookAt = Engine::Time::SinceStartAsDouble();
    ASSERT_TRUE(rig.StepUntil([&] { return rig.mainPanel->IsShown(); }));
    EXPECT_NEAR(Engine::Time::SinceStartAsDouble() - shookAt, 1.25, 0.05);
    EXPECT_TRUE(rig.panel->IsHidden());
    EXPECT_FALSE(rig.alert->Owner().ActiveSelf());
    EXPECT_EQ(rig.events, std::vector<std::string>{"Abort Success"});
    EXPECT_FALSE(rig.review->IsShown());
  }
}

TEST(RecordingPanelTest, AShakeDuringAVideoRecordingAbortsIt) {
  RecordingScreenRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  rig.PrepareTake();
  rig.panel->OnRecordButtonClick();
  ASSERT_TRUE(rig.AwaitEvent("Start Success"));
  rig.Shake();
  rig.Step();
  EXPECT_EQ(rig.Sprite(), &rig.recordSprite);
  EXPECT_TRUE(rig.alert->Owner().ActiveSelf());
  ASSERT_TRUE(rig.AwaitEvent("Abort Success"));
  EXPECT_FALSE(rig.recording->IsRecording());
  ASSERT_TRUE(rig.StepUntil([&] { return rig.mainPanel->IsShown(); }));
  EXPECT_TRUE(rig.panel->IsHidden());
  rig.Run(1.0);
  EXPECT_FALSE(rig.review->IsShown());
  EXPECT_FALSE(rig.Noted("Stop Success"));
}

// The device's back button in a recording: the main panel comes back and the recording is aborted,
// so no review follows.
TEST(RecordingPanelTest, TheDevicesBackButtonDuringARecordingReturnsToTheMainPanel) {
  RecordingScreenRig rig;
  Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  rig.PrepareTake();
  rig.panel->OnRecordButtonClick();
  ASSERT_TRUE(rig.AwaitEvent("Start Success"));
  ASSERT_FALSE(rig.backButton->ActiveSelf());
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  rig.Step();
  Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  EXPECT_TRUE(rig.panel->IsHidden());
  EXPECT_TRUE(rig.mainPanel->IsShown());
  EXPECT_TRUE(rig.backButton->ActiveSelf());
  ASSERT_TRUE(rig.AwaitEvent("Abort Success"));
  EXPECT_FALSE(rig.recording->IsRecording());
  rig.Run(1.0);
  EXPECT_FALSE(rig.review->IsShown());
  EXPECT_FALSE(rig.Noted("Stop Success"));
}

// A start that fails (no picture to record yet) returns to the main panel.
TEST(RecordingPanelTest, AFailedStartReturnsToTheMainPanel) {
  RecordingScreenRig rig;
  rig.PrepareTake();
  rig.panel->OnRecordButtonClick();
  ASSERT_TRUE(rig.AwaitEvent("Start Error"));
  EXPECT_TRUE(rig.panel->IsHidden());
  EXPECT_TRUE(rig.mainPanel->IsShown());
  EXPECT_EQ(rig.Sprite(), &rig.recordSprite);
}

}  // namespace
}  // namespace Vantori::Common
