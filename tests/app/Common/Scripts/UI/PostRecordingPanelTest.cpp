#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/DeviceOrientation/InvokeWithDeviceOrientation.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/DeviceOrientation.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"
#include "platform/android/AndroidBridge.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/localization/Localization.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerTextureResolver.h"
#include "tests/app/Common/Scripts/Managers/RecordingMediaFolder.h"
#include "tests/platform/player/PlayerRig.h"

namespace RecordingTesting {
namespace {

using Engine::DeviceOrientation;
using Vantori::Common::PostRecordingPanel;
using Vantori::Common::UiConstants;
using Mode = RecordingManager::RecordingMode;

constexpr Engine::Vector3 kLyingStill{0.0f, 0.0f, -1.0f};
const std::string kZeroTime = "<mspace=20>00:00</mspace>";

// The playback controls of one orientation.
struct ControlGroup {
  Engine::SceneObject* object = nullptr;
  Engine::Text* currentTime = nullptr;
  Engine::Text* duration = nullptr;
  Engine::Image* playPause = nullptr;
  Engine::Slider* slider = nullptr;
};

// The recording scene with the review screen as the app has it: the panel with both control groups,
// the saving alert, the mode-dependent save and share pictures, the orientation handler and the
// player's resolve-to-texture on its object; beside it a recording panel, the keep-still alert and
// a shake detector on a phone lying still; the application manager is inactive. The settings page is not
// opened; requests for it are counted, and dialogs are answered only by the test.
class PostRecordingPanelTest : public RecordingMediaFolder {
 protected:
  void SetUp() override {
    Engine::Input::Reset();
    Engine::Input::SetAcceleration(kLyingStill);
    Platform::NativeDialog::Reset();
    Platform::NativeDialog::SetPresenter(nullptr);
    Platform::AndroidBridge::Reset();
    Platform::AndroidBridge::OnSettingsRequested().Clear();
    Platform::AndroidBridge::OnSettingsRequested().Add([this](std::string) { ++settingsRequests; });
    RecordingMediaFolder::SetUp();

    // Its start-up would put the consent dialog in front of the ones under test; the panel only
    // needs it to open the settings, which it does also while inactive.
    Rig().application->Owner().SetActive(false);
    Engine::Scene& scene = Rig().scene.Scene();
    Engine::SceneObject& object = Rig().review->Owner();
    Engine::SceneObject& ui = *object.Parent();
    scene.DestroyImmediate(*Rig().review);
    scene.DestroyImmediate(*ui.GetComponent<Vantori::Common::UI::UiManager>());
    object.SetActive(false);

    shake = &Rig().scene.Create("Shake Detector").AddComponent<Vantori::Common::DeviceShakeDetector>();
    recordingPanel = &Rig()
                          .scene.Create(UiConstants::RecordingPanelName, &ui)
                          .AddComponent<Vantori::Common::UI::AbstractPanel>();
    alert = &Rig()
                 .scene.Create("Still Camera Alert Panel", &ui)
                 .AddComponent<Vantori::Common::UI::StillCameraPanel>();

    object.AddComponent<Platform::PlayerTextureResolver>().SetMediaPlayer(Rig().player);
    object.AddComponent<Vantori::Common::UI::AndroidBackButtonBehaviour>();
    object.AddComponent<::Common::Scripts::UI::InvokeWithDeviceOrientation>();
    panel = &object.AddComponent<PostRecordingPanel>();
    panel->SetMediaPlayer(Rig().player);
    std::vector<Engine::SceneObject*> objects;
    std::vector<Engine::Text*> currentTimes;
    std::vector<Engine::Text*> durations;
    std::vector<Engine::Image*> playPauses;
    std::vector<Engine::Slider*> sliders;
    for (int i = 0; i < 2; ++i) {
      ControlGroup& group = groups[i];
      group.object = &Engine::UiElements::Element(object, i == 0 ? "Portrait" : "Landscape").Owner();
      group.currentTime = &Element<Engine::Text>(*group.object, "Current Time");
      group.duration = &Element<Engine::Text>(*group.object, "Duration");
      group.playPause = &Element<Engine::Image>(*group.object, "Play Pause");
      group.slider = &Element<Engine::Slider>(*group.object, "Time Slider");
      group.slider->SetMinValue(0.0f);
      group.slider->SetMaxValue(1.0f);
      objects.push_back(group.object);
      currentTimes.push_back(group.currentTime);
      durations.push_back(group.duration);
      playPauses.push_back(group.playPause);
      sliders.push_back(group.slider);
    }
    panel->SetPlaybackControls(objects);
    panel->SetCurrentTimeLabels(currentTimes);
    panel->SetDurationLabels(durations);
    panel->SetPlayPauseButtonImages(playPauses);
    panel->SetTimeSliders(sliders);
    panel->SetPlayIcon(&playIcon);
    panel->SetPauseIcon(&pauseIcon);
    savingAlert = &Engine::UiElements::Element(object, "Saving Alert").Owner();
    panel->SetSavingMediaAlert(savingAlert);
    saveImage = &Element<Engine::Image>(object, "Save Media Button");
    shareImage = &Element<Engine::Image>(object, "Share Media Button");
    panel->SetSaveMediaButtonImage(saveImage);
    panel->SetShareMediaButtonImage(shareImage);
    panel->SetSavePhotoIcon(&savePhotoIcon);
    panel->SetSharePhotoIcon(&sharePhotoIcon);
    panel->SetSaveVideoIcon(&saveVideoIcon);
    panel->SetShareVideoIcon(&shareVideoIcon);

    ui.AddComponent<Vantori::Common::UI::UiManager>();
    object.SetActive(true);
    Rig().Step();
  }

  void TearDown() override {
    RecordingMediaFolder::TearDown();
    Platform::NativeDialog::Reset();
    Platform::AndroidBridge::Reset();
    Engine::Input::Reset();
  }

  // A take of `frames` frames at 30 fps, opened in the player as the recording manager opens one;
  // steps until the review is up.
  void Review(int frames) {
    const std::filesystem::path take = Platform::WriteNumberedTake(folder_ / "takes", "Take", frames, 32, 32);
    ASSERT_FALSE(take.empty());
    ASSERT_TRUE(Rig().player->OpenMedia(take.string(), true));
    ASSERT_GE(Rig().StepUntil([&] { return panel->IsShown(); }, 2.0), 0.0);
  }

  // A finished take of the recording manager under review.
  std::filesystem::path RecordAndReview() {
    const std::filesystem::path take = Rig().RecordTake(0.3);
    EXPECT_FALSE(take.empty());
    EXPECT_GE(Rig().StepUntil([&] { return panel->IsShown(); }, 2.0), 0.0);
    return take;
  }

  void Orient(DeviceOrientation orientation) {
    Engine::Input::SetDeviceOrientation(orientation);
    Rig().Step(2);
  }

  template <class T>
  static T& Element(Engine::SceneObject& parent, std::string name) {
    return Engine::UiElements::Element(parent, std::move(name)).Owner().AddComponent<T>();
  }

  Engine::Texture2D playIcon{4, 4};
  Engine::Texture2D pauseIcon{4, 4};
  Engine::Texture2D savePhotoIcon{4, 4};
  Engine::Texture2D sharePhotoIcon{4, 4};
  Engine::Texture2D saveVideoIcon{4, 4};
  Engine::Texture2D shareVideoIcon{4, 4};
  PostRecordingPanel* panel = nullptr;
  std::array<ControlGroup, 2> groups;
  Engine::SceneObject* savingAlert = nullptr;
  Engine::Image* saveImage = nullptr;
  Engine::Image* shareImage = nullptr;
  Vantori::Common::DeviceShakeDetector* shake = nullptr;
  Vantori::Common::UI::AbstractPanel* recordingPanel = nullptr;
  Vantori::Common::UI::StillCameraPanel* alert = nullptr;
  int settingsRequests = 0;
};

TEST(PostRecordingPanelTimeText, SecondsAndHundredthsInFixedWidthDigits) {
  struct Case {
    double seconds;
    const char* text;
  };
  const std::vector<Case> cases = {
      {0.0, "<mspace=20>00:00</mspace>"},    {0.999, "<mspace=20>00:99</mspace>"},
      {1.25, "<mspace=20>01:25</mspace>"},   {20.0, "<mspace=20>20:00</mspace>"},
      {125.5, "<mspace=20>125:50</mspace>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(PostRecordingPanel::TimeText(c.seconds), c.text);
  }
}

// 588 frames at 30 fps: 19.6 seconds, shown as a whole 20; the time follows the frames up to it.
TEST_F(PostRecordingPanelTest, AVideoOfNineteenPointSixSecondsReadsTwentyAndItsTimeRunsUpToIt) {
  Review(588);
  for (const ControlGroup& group : groups) {
    EXPECT_EQ(group.duration->GetText(), "<mspace=20>20:00</mspace>");
    EXPECT_EQ(group.currentTime->GetText(), kZeroTime);
    EXPECT_EQ(group.playPause->Sprite(), &pauseIcon);
  }
  EXPECT_FALSE(Rig().mainPanel->IsShownOrWillbeShown());

  Rig().Run(10.0);
  const float halfway = groups[0].slider->Value();
  EXPECT_GT(halfway, 0.4f);
  EXPECT_LT(halfway, 0.6f);
  EXPECT_EQ(groups[1].slider->Value(), halfway);
  EXPECT_NE(groups[0].currentTime->GetText(), kZeroTime);

  ASSERT_GE(Rig().StepUntil([&] { return !Rig().player->IsPlaying(); }, 15.0), 0.0);
  Rig().Step();
  for (const ControlGroup& group : groups) {
    EXPECT_EQ(group.currentTime->GetText(), "<mspace=20>20:00</mspace>");
    EXPECT_EQ(group.slider->Value(), 1.0f);
    EXPECT_EQ(group.playPause->Sprite(), &playIcon);
  }
}

TEST_F(PostRecordingPanelTest, AVideoWhoseHighestFrameIsZeroKeepsTheSlidersAndTheTimeAtZero) {
  Review(1);
  ASSERT_EQ(Rig().player->HighestFrame(), 0);
  for (const ControlGroup& group : groups) group.slider->SetValueWithoutNotify(0.7f);
  Rig().Step(3);
  for (const ControlGroup& group : groups) {
    EXPECT_EQ(group.slider->Value(), 0.0f);
    EXPECT_EQ(group.currentTime->GetText(), kZeroTime);
    EXPECT_EQ(group.duration->GetText(), kZeroTime);
  }
}

// The drag seeks to slider 0's position and moves both sliders together; the every-frame step leaves
// them to the user meanwhile. Only a video that was playing plays on after the release.
TEST_F(PostRecordingPanelTest, ScrubbingHoldsPlaybackAndResumesOnlyWhatWasPlaying) {
  for (const bool playing : {false, true}) {
    SCOPED_TRACE(playing ? "playing" : "paused");
    Review(90);
    if (!playing) panel->OnPlayPauseButtonClick();
    ASSERT_EQ(Rig().player->IsPlaying(), playing);

    panel->OnTimeSliderValueChange(0.5f);
    panel->OnTimeSliderPointerDown();
    EXPECT_FALSE(Rig().player->IsPlaying());
    panel->OnTimeSliderValueChange(0.25f);
    panel->OnVideoSeekSlider();
    Rig().Step(5);
    EXPECT_FALSE(Rig().player->IsPlaying());
    EXPECT_EQ(Rig().player->CurrentFrame(), 22);  // 0.25 of frame 89, truncated
    EXPECT_EQ(groups[0].slider->Value(), 0.25f);
    EXPECT_EQ(groups[1].slider->Value(), 0.25f);
    EXPECT_EQ(groups[0].playPause->Sprite(), &playIcon);

    panel->OnTimeSliderPointerUp();
    EXPECT_EQ(Rig().player->IsPlaying(), playing);
    Rig().Step();
    EXPECT_EQ(groups[0].playPause->Sprite(), playing ? &pauseIcon : &playIcon);
    panel->OnTrashcanButtonClick();
    Rig().Step();
  }
}

// A video shows the group of the orientation; a photo neither, whichever way the phone is held.
TEST_F(PostRecordingPanelTest, TheControlGroupsFollowTheOrientationAndStayHiddenForAPhoto) {
  struct Case {
    DeviceOrientation orientation;
    bool portrait;
  };
  const std::vector<Case> cases = {
      {DeviceOrientation::Portrait, true},
      {DeviceOrientation::LandscapeLeft, false},
      {DeviceOrientation::PortraitUpsideDown, true},
      {DeviceOrientation::LandscapeRight, false},
  };
  Review(30);
  for (const Case& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.orientation));
    Orient(c.orientation);
    EXPECT_EQ(groups[0].object->ActiveSelf(), c.portrait);
    EXPECT_EQ(groups[1].object->ActiveSelf(), !c.portrait);
  }
  EXPECT_EQ(saveImage->Sprite(), &saveVideoIcon);
  EXPECT_EQ(shareImage->Sprite(), &shareVideoIcon);
  panel->OnTrashcanButtonClick();
  Rig().Step();

  Recording().SetRecordingMode(Mode::Photo);
  panel->ShowForPhoto(Photo());
  Rig().Step();
  EXPECT_EQ(saveImage->Sprite(), &savePhotoIcon);
  EXPECT_EQ(shareImage->Sprite(), &sharePhotoIcon);
  for (const Case& c : cases) {
    SCOPED_TRACE(Engine::EnumName(c.orientation));
    Orient(c.orientation);
    EXPECT_FALSE(groups[0].object->ActiveSelf());
    EXPECT_FALSE(groups[1].object->ActiveSelf());
  }
}

// Without a shake the set-up holds: straight back to the recording panel, the locked camera values
// kept. After one, the keep-still alert for 1.25 seconds, then the main panel, the values restored.
TEST_F(PostRecordingPanelTest, TrashReturnsToTheRecordingPanelUnlessThePhoneWasShaken) {
  const std::string key = Vantori::Common::Constants::CameraSettingsStoreKeyPostProcessingModule;
  for (const bool shaken : {false, true}) {
    SCOPED_TRACE(shaken ? "shaken" : "still");
    shake->StartTrackingDeviceShakes();
    Rig().cameraManager->StoreCurrentCameraValues(key);
    ASSERT_TRUE(Rig().cameraManager->HasStoredCameraValues(key));
    const std::filesystem::path take = RecordAndReview();
    if (shaken) {
      Rig().Run(1.1);
      Engine::Input::SetAcceleration({0.0f, 0.0f, -3.0f});
      Rig().Step();
      Engine::Input::SetAcceleration(kLyingStill);
    }
    Rig().scene.Log().Clear();

    panel->OnTrashcanButtonClick();
    Rig().Step();
    EXPECT_FALSE(panel->IsShownOrWillbeShown());
    EXPECT_TRUE(Rig().Logged("PostRecordingPanel OnBeforeHide"));
    EXPECT_FALSE(std::filesystem::exists(take));
    EXPECT_FALSE(Rig().player->IsPlaying());
    EXPECT_EQ(recordingPanel->IsShown(), !shaken);
    EXPECT_EQ(alert->IsHidden(), !shaken);
    EXPECT_FALSE(Rig().mainPanel->IsShown());
    EXPECT_EQ(Rig().cameraManager->HasStoredCameraValues(key), !shaken);

    Rig().Run(1.0);
    EXPECT_EQ(alert->IsHidden(), !shaken);
    EXPECT_FALSE(Rig().mainPanel->IsShown());
    Rig().Run(0.3);
    EXPECT_TRUE(alert->IsHidden());
    EXPECT_EQ(Rig().mainPanel->IsShown(), shaken);

    recordingPanel->Hide();
    Rig().mainPanel->Hide();
    Rig().Step();
  }
}

// A saved take ends the review when it may be saved only once; otherwise the user may save again.
TEST_F(PostRecordingPanelTest, ASuccessfulSaveEndsTheReviewOnlyWhenSavingIsAllowedOnce) {
  for (const bool once : {true, false}) {
    SCOPED_TRACE(once ? "once" : "again and again");
    panel->SetAllowSavingOnlyOnce(once);
    const std::filesystem::path take = RecordAndReview();
    Rig().events.clear();

    // A still of the frame on screen is saved, and the take stays under review to be saved itself.
    panel->OnSavePhotoButtonClick();
    EXPECT_TRUE(savingAlert->ActiveSelf());
    ASSERT_TRUE(Rig().Settle([&] { return Rig().Noted("MediaSaved True"); }));
    Rig().Run(0.6);
    EXPECT_FALSE(savingAlert->ActiveSelf());
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(std::filesystem::exists(take));
    Rig().events.clear();

    panel->OnSaveMediaButtonClick();
    EXPECT_TRUE(savingAlert->ActiveSelf());
    EXPECT_FALSE(Rig().player->IsPlaying());
    ASSERT_TRUE(Rig().Settle([&] { return Rig().Noted("MediaSaved True"); }));
    EXPECT_TRUE(savingAlert->ActiveSelf());
    Rig().Run(0.6);
    EXPECT_FALSE(savingAlert->ActiveSelf());
    EXPECT_EQ(Platform::NativeDialog::Shown(), nullptr);
    EXPECT_EQ(panel->IsShown(), !once);
    EXPECT_EQ(Rig().mainPanel->IsShown(), once);
    EXPECT_EQ(std::filesystem::exists(take), !once);

    if (!once) {
      Rig().events.clear();
      panel->OnSaveVideoButtonClick();
      EXPECT_TRUE(Rig().Settle([&] { return Rig().Noted("MediaSaved True"); }));
      Rig().Run(0.6);
      EXPECT_TRUE(panel->IsShown());
      EXPECT_EQ(AlbumFilesEndingIn(".mp4"), 3u);
    }
    panel->OnTrashcanButtonClick();
    Rig().mainPanel->Hide();
    recordingPanel->Hide();
    Rig().Step();
  }
}

// The album refuses the take: the alert goes after half a second, the review stays, and the dialog's
// one button leads into the app's settings; dismissing it (Escape) does not.
TEST_F(PostRecordingPanelTest, AFailedSaveOffersTheSettingsAndKeepsTheReview) {
  WriteFile(Album(), "a file where the album should go");
  const std::filesystem::path take = RecordAndReview();
  int expectedRequests = 0;
  for (const bool toSettings : {true, false}) {
    SCOPED_TRACE(toSettings ? "to the settings" : "dismissed");
    Rig().events.clear();
    panel->OnSaveMediaButtonClick();
    ASSERT_TRUE(Rig().Settle([&] { return Rig().Noted("MediaSaved False"); }));
    Rig().Run(0.4);
    EXPECT_TRUE(savingAlert->ActiveSelf());
    EXPECT_EQ(Platform::NativeDialog::Shown(), nullptr);
    Rig().Run(0.15);
    EXPECT_FALSE(savingAlert->ActiveSelf());

    const Platform::DialogRequest* dialog = Platform::NativeDialog::Shown();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->kind, Platform::DialogKind::Submit);
    EXPECT_EQ(dialog->title, Platform::Localization::GetTranslation("PhotoLibraryPermisionAlertTitle"));
    EXPECT_EQ(dialog->message, Platform::Localization::GetTranslation("PhotoLibraryPermisionAlertMessage"));
    EXPECT_EQ(dialog->closeLabel, Platform::Localization::GetTranslation("AlertGoToSettingsButton"));
    EXPECT_FALSE(dialog->closeLabel.empty());
    EXPECT_TRUE(dialog->decideLabel.empty());
    EXPECT_TRUE(dialog->cancelLabel.empty());
    EXPECT_EQ(settingsRequests, expectedRequests);

    ASSERT_TRUE(Platform::NativeDialog::AnswerShown(toSettings));
    Rig().Step(2);
    if (toSettings) ++expectedRequests;
    EXPECT_EQ(settingsRequests, expectedRequests);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_TRUE(std::filesystem::exists(take));
  }
}

}  // namespace
}  // namespace RecordingTesting
