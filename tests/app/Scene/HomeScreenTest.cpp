#include <gtest/gtest.h>

#include <string>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "app/Common/Scripts/UI/CameraSettingsPanel.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/MessageCardPanel.h"
#include "app/Common/Scripts/UI/SceneInstructionsPanel.h"
#include "app/Common/Scripts/UI/TopBarPanel.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/VersionNumberLabel.h"
#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "tests/app/Scene/AppRun.h"
#include "tests/app/Scene/AppUser.h"
#include "tools/solvey/scenario/ObjectPath.h"

namespace Vantori::Scene {
namespace {

using Common::UiConstants;
using Common::UI::AbstractPanel;
using Testing::AppRun;

// The home screen of a returning user, driven by taps and keys as a user would.
class HomeScreenTest : public testing::Test {
 protected:
  void SetUp() override {
    Engine::Input::Reset();
    ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
    Frames(15);
  }
  void TearDown() override { Engine::Input::Reset(); }

  void Frames(int count) { user.Frames(count); }
  Engine::SceneObject& Object(const std::string& path) { return user.Object(path); }
  void TapAt(Engine::Vector2 point) { user.TapAt(point); }
  void Tap(const std::string& path) { user.Tap(path); }
  void Key(Engine::KeyCode key) { user.Key(key); }
  template <class Panel>
  Panel& Find() {
    return *app.Scene().Find<Panel>(Engine::Inactive::Include);
  }
  static bool Shown(const AbstractPanel& panel) { return panel.Owner().ActiveSelf() && panel.IsShown(); }

  AppRun app{"home-screen"};
  Testing::AppUser user{app};
};

// The main panel's show and hide reach the top bar, the control bar and the hints; the main panel
// itself stays up under the recording screen, with the live picture.
TEST_F(HomeScreenTest, TheMainScreensPartsFollowTheMainPanelInAndOut) {
  auto& topBar = Find<Common::UI::TopBarPanel>();
  auto& controlBar = Find<Solvey::SolveyControlBarPanel>();
  auto& hints = Find<Common::UI::SceneInstructionsPanel>();
  EXPECT_TRUE(Shown(topBar) && Shown(controlBar) && Shown(hints));
  EXPECT_TRUE(app.Log().Contains("Showing main panel"));

  Tap("Pre Record Button");
  Frames(15);
  EXPECT_TRUE(app.IsShown(UiConstants::RecordingPanelName));
  EXPECT_FALSE(topBar.IsShown() || controlBar.IsShown() || hints.IsShown());
  EXPECT_FALSE(topBar.Owner().ActiveSelf() || controlBar.Owner().ActiveSelf() || hints.Owner().ActiveSelf());
  EXPECT_TRUE(Object("Camera Output").ActiveInHierarchy());

  Key(Engine::KeyCode::Escape);
  Frames(15);
  EXPECT_TRUE(Shown(topBar) && Shown(controlBar) && Shown(hints));
}

// The background button opens the picker, hides the hints and makes the main screen inert; the
// picker's continue brings them back with the hints for no picture and the default thumbnail.
TEST_F(HomeScreenTest, TheBackgroundPickerTakesTheScreenUntilItReportsItsChoice) {
  auto& picker = Find<Common::UI::BackgroundSelectionPanel>();
  auto& hints = Find<Common::UI::SceneInstructionsPanel>();
  auto* group = Find<Common::UI::MainPanel>().Owner().GetComponent<Engine::CanvasGroup>();
  ASSERT_TRUE(group);
  Tap("Background Button");
  Frames(12);
  EXPECT_TRUE(Shown(picker));
  EXPECT_FALSE(hints.IsShown());
  EXPECT_FALSE(group->Interactable());

  Tap("Continue Button");
  Frames(12);
  EXPECT_FALSE(picker.IsShown());
  EXPECT_TRUE(Shown(hints));
  EXPECT_TRUE(group->Interactable());
  EXPECT_TRUE(Object("No Background Instructions").ActiveSelf());
  EXPECT_FALSE(Object("Background Instructions").ActiveSelf());
  const auto* thumbnail = Object("Background Button/Thumbnail").GetComponent<Engine::RawImage>();
  ASSERT_TRUE(thumbnail && thumbnail->GetTexture());
  EXPECT_EQ(thumbnail->GetTexture()->Name(), "icon_add_photo_alternate");
}

// A chosen picture puts its portrait variant on the button and the hints for a picture up; a choice
// without any picture goes back to the hints for none.
TEST_F(HomeScreenTest, AChosenPictureSetsTheThumbnailAndTheHints) {
  auto& picker = Find<Common::UI::BackgroundSelectionPanel>();
  Engine::Texture2D portrait(30, 60);
  portrait.SetName("castle_portrait");
  picker.OnBackgroundSelect.Raise(::Common::Scripts::UI::BackgroundImageData(&portrait, nullptr));
  Frames(2);
  EXPECT_TRUE(Object("Background Instructions").ActiveSelf());
  EXPECT_FALSE(Object("No Background Instructions").ActiveSelf());
  EXPECT_EQ(Object("Background Button/Thumbnail").GetComponent<Engine::RawImage>()->GetTexture(), &portrait);

  // A pair without its portrait picture shows its landscape one upright too, so it counts as a picture.
  Engine::Texture2D landscape(60, 30);
  picker.OnBackgroundSelect.Raise(::Common::Scripts::UI::BackgroundImageData(nullptr, &landscape));
  Frames(2);
  EXPECT_TRUE(Object("Background Instructions").ActiveSelf());
  EXPECT_EQ(Object("Background Button/Thumbnail").GetComponent<Engine::RawImage>()->GetTexture(), &landscape);

  picker.OnBackgroundSelect.Raise(::Common::Scripts::UI::BackgroundImageData(nullptr, nullptr));
  Frames(2);
  EXPECT_FALSE(Object("Background Instructions").ActiveSelf());
  EXPECT_TRUE(Object("No Background Instructions").ActiveSelf());
}

// The app's message card: its title and text as given, and its one button closes it.
TEST_F(HomeScreenTest, TheMessageCardShowsItsTextAndClosesOnItsButton) {
  auto& card = Find<Common::UI::MessageCardPanel>();
  card.ShowMessage("Nothing to see", "A line of text");
  Frames(12);
  EXPECT_EQ(Object("Alert Panel/Title").GetComponent<Engine::Text>()->GetText(), "Nothing to see");
  EXPECT_EQ(Object("Alert Panel/Message").GetComponent<Engine::Text>()->GetText(), "A line of text");
  Tap("Alert Panel/Close Button");
  Frames(12);
  EXPECT_FALSE(Shown(card));
  EXPECT_FALSE(card.Owner().ActiveSelf());
}

// The sheet opens from the toggle; a press on the toggle itself is the toggle's own business, a press
// elsewhere closes the sheet, and so does the back button, which does nothing once it is closed.
TEST_F(HomeScreenTest, TheSettingsSheetClosesOnAPressOutsideAndOnTheBackButton) {
  auto& sheet = Find<Common::UI::CameraSettingsPanel>();
  auto* toggle = Object("Settings Toggle").GetComponent<Engine::Toggle>();
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());

  Tap("Settings Toggle");
  Frames(10);
  ASSERT_TRUE(Shown(sheet));
  EXPECT_TRUE(toggle->IsOn());
  Tap("Counter Button");
  EXPECT_TRUE(sheet.IsShown());
  Tap("Settings Toggle");
  Frames(10);
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(toggle->IsOn());

  Tap("Settings Toggle");
  Frames(10);
  TapAt({width / 2, height * 0.3f});
  Frames(10);
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(app.IsShown(UiConstants::RecordingPanelName));

  Tap("Settings Toggle");
  Frames(10);
  Key(Engine::KeyCode::Escape);
  Frames(10);
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(toggle->IsOn());
  Key(Engine::KeyCode::Escape);
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(toggle->IsOn());
}

// While the sheet is open the hints give way to it and Space does not reach the shutter it covers;
// closed, Space presses the shutter again.
TEST_F(HomeScreenTest, TheOpenSheetCoversTheHintsAndTheShutter) {
  auto* hints = Find<Common::UI::SceneInstructionsPanel>().Owner().GetComponent<Engine::CanvasGroup>();
  ASSERT_TRUE(hints);
  EXPECT_FLOAT_EQ(hints->Alpha(), 1.0f);
  Tap("Settings Toggle");
  Frames(12);
  EXPECT_FLOAT_EQ(hints->Alpha(), 0.0f);
  Key(Engine::KeyCode::Space);
  Frames(3);
  EXPECT_FALSE(app.IsShown(UiConstants::RecordingPanelName));
  Tap("Settings Toggle");
  Frames(12);
  EXPECT_FLOAT_EQ(hints->Alpha(), 1.0f);
  Key(Engine::KeyCode::Space);
  Frames(3);
  EXPECT_TRUE(app.IsShown(UiConstants::RecordingPanelName));
}

// The chosen mode's label is lit, the other dimmed; the countdown page marks the value in force.
TEST_F(HomeScreenTest, TheChosenModeAndCountdownAreMarked) {
  auto* photo = Object("Photo Mode Button/Label").GetComponent<Engine::Text>();
  auto* video = Object("Video Mode Button/Label").GetComponent<Engine::Text>();
  EXPECT_EQ(video->GetColor(), Engine::Theme::Accent);
  Tap("Photo Mode Button");
  EXPECT_EQ(photo->GetColor(), Engine::Theme::Accent);
  EXPECT_EQ(video->GetColor(), Engine::Theme::TextSecondary);

  Tap("Settings Toggle");
  Frames(10);
  Tap("Counter Button");
  EXPECT_TRUE(Object("Counter 0/Chosen").ActiveSelf());
  EXPECT_FALSE(Object("Counter 10/Chosen").ActiveSelf());
  Tap("Counter 10");
  Tap("Counter Button");
  EXPECT_FALSE(Object("Counter 0/Chosen").ActiveSelf());
  EXPECT_TRUE(Object("Counter 10/Chosen").ActiveSelf());
}

// Leaving the main screen with the sheet open (turned, the shutter lies beside the sheet) closes it, so
// it does not stay over the recording screen with no top bar to close it.
TEST_F(HomeScreenTest, LeavingTheMainScreenClosesTheSheet) {
  auto& sheet = Find<Common::UI::CameraSettingsPanel>();
  Tap("Settings Toggle");
  Frames(10);
  ASSERT_TRUE(Shown(sheet));
  Find<Solvey::SolveyControlBarPanel>().OnPreRecordButtonClick();
  Frames(12);
  EXPECT_TRUE(app.IsShown(UiConstants::RecordingPanelName));
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(sheet.Owner().ActiveSelf());
  Key(Engine::KeyCode::Escape);
  Frames(12);
  EXPECT_FALSE(sheet.IsShown());
  EXPECT_FALSE(Object("Settings Toggle").GetComponent<Engine::Toggle>()->IsOn());
}

TEST_F(HomeScreenTest, TheHelpButtonPlaysTheTutorialAgain) {
  Tap("Help Button");
  Frames(3);
  EXPECT_TRUE(app.IsShown(UiConstants::TutorialPanelName));
}

// The version at the sheet's foot: the translated word, one space, the version.
TEST_F(HomeScreenTest, TheVersionLabelReadsTheTranslatedWordAndTheVersion) {
  EXPECT_EQ(Object("Version Label").GetComponent<Engine::Text>()->GetText(),
            "Version " + Engine::Application::Version());
  Engine::Application::SetVersion("1.2.3");
  Engine::SceneObject& label = app.Scene().CreateObject("Another Version Label", &Object("Canvas"));
  label.AddComponent<Engine::RectTransform>();
  auto& text = label.AddComponent<Engine::Text>();
  label.AddComponent<Common::UI::VersionNumberLabel>();
  EXPECT_EQ(text.GetText(), "Version 1.2.3");
}

}  // namespace
}  // namespace Vantori::Scene
