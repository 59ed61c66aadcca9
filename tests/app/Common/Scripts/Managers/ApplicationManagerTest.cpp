/*
 * Raises recording results on the recording manager and checks that the app manager moves from the
 * review back to the main panel on errors alone; also covers the microphone answer and a first
 * start with neither tutorial video nor camera. The error tests read the outcome from panel state
 * and log lines. Permissions and preferences live outside the scene, so the tests that change them
 * reset them before they end.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Preferences.h"
#include "engine/core/SceneObject.h"
#include "platform/permissions/Permissions.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common {
namespace {

using StartResult = RecordingManager::StartRecordingResult;
using StopResult = RecordingManager::StopRecordingResult;

// The managers and the two panels a failed recording moves between: the review is up, the main
// panel hidden.
struct ErrorRig {
  ErrorRig() {
    Engine::SceneObject& ui = test.Create("UI");
    main = &test.Create("Main Panel", &ui).AddComponent<UI::MainPanel>();
    review = &test.Create("Post Recording Panel", &ui).AddComponent<PostRecordingPanel>();
    ui.AddComponent<UI::UiManager>();
    Engine::SceneObject& managers = test.Create("Managers");
    // The object stays inactive until both components are on it, so neither starts up while the
    // other is still missing.
    managers.SetActive(false);
    recording = &managers.AddComponent<RecordingManager>();
    app = &managers.AddComponent<ApplicationManager>();
    managers.SetActive(true);
    test.Step();
    // Comes after the first step, so start-up cannot overwrite this panel state; the 30 frames let
    // both transitions finish.
    main->Hide();
    review->Show();
    test.Step(30);
  }

  // Owns the objects behind the pointers below, which are valid only as long as this scene.
  Testing::TestScene test;
  UI::MainPanel* main = nullptr;
  PostRecordingPanel* review = nullptr;
  RecordingManager* recording = nullptr;
  ApplicationManager* app = nullptr;
};

TEST(ApplicationManagerTest, AFailedStartOrStopHidesTheReviewAndShowsTheMainPanel) {
  struct Case {
    const char* name;
    bool start;
    // One number serves both enums: 2 is the error and 1 the success in either, 0 is a stop's
    // "none".
    int result;
    // Null means the result must go unanswered and the panels stay as the rig left them.
    const char* line;
  };
  for (const Case& c : {Case{"start error", true, 2, "[ApplicationManager] Handled Start Recording Error"},
                        Case{"stop error", false, 2, "[ApplicationManager] Handled Stop Recording Error"},
                        Case{"start success", true, 1, nullptr}, Case{"stop success", false, 1, nullptr},
                        Case{"stop none", false, 0, nullptr}}) {
    SCOPED_TRACE(c.name);
    // A fresh rig for each case keeps panel state and log counts from carrying over.
    ErrorRig rig;
    ASSERT_TRUE(rig.review->IsShownOrWillbeShown());
    if (c.start) {
      rig.recording->OnStartRecording.Raise(static_cast<StartResult>(c.result));
    } else {
      rig.recording->OnStopRecording.Raise(static_cast<StopResult>(c.result));
    }
    rig.test.Step(30);
    EXPECT_EQ(rig.main->IsShownOrWillbeShown(), c.line != nullptr);
    EXPECT_EQ(rig.review->IsShownOrWillbeShown(), c.line == nullptr);
    if (c.line) {
      EXPECT_EQ(rig.test.Log().Count(c.line), 1);
    }
  }
}

TEST(ApplicationManagerTest, ADisabledManagerNoLongerAnswersRecordingErrors) {
  ErrorRig rig;
  rig.app->SetEnabled(false);
  rig.recording->OnStartRecording.Raise(StartResult::Error);
  // The start error raised while disabled must not be answered late, after re-enabling. The two
  // errors log different lines, so the counts tell them apart.
  rig.app->SetEnabled(true);
  rig.recording->OnStopRecording.Raise(StopResult::Error);
  EXPECT_EQ(rig.test.Log().Count("[ApplicationManager] Handled Start Recording Error"), 0);
  EXPECT_EQ(rig.test.Log().Count("[ApplicationManager] Handled Stop Recording Error"), 1);
}

TEST(ApplicationManagerTest, TheMicrophoneIsAuthorizedUntilRefusedAndAskedAfreshEachTime) {
  ErrorRig rig;
  EXPECT_TRUE(rig.app->GetHasUserAuthorizedMicrophoneAccess());
  Platform::Permissions::SetAuthorized("android.permission.RECORD_AUDIO", false);
  EXPECT_FALSE(rig.app->GetHasUserAuthorizedMicrophoneAccess());
  Platform::Permissions::SetAuthorized("android.permission.RECORD_AUDIO", true);
  EXPECT_TRUE(rig.app->GetHasUserAuthorizedMicrophoneAccess());
  // The permission state is static and would otherwise leak into later tests.
  Platform::Permissions::Reset();
}

// A first start whose tutorial has nothing to play goes straight on, remembers the tutorial as seen,
// and reports a camera that is not there between the framing lines.
TEST(ApplicationManagerTest, AFirstStartWithoutATutorialToPlayGoesOnToTheCamera) {
  Platform::TestFolder folder("app-manager-tutorial");
  // Set before the scene exists, so start-up reads this folder. The inner block ends the scene
  // before the directory is cleared and the folder goes away.
  Engine::Preferences::SetDirectory(folder.Path());
  Engine::Preferences::SetInt(Constants::TermsAndPrivacyAcceptedKey, 1);
  {
    Testing::TestScene test;
    Engine::SceneObject& ui = test.Create("UI");
    test.Create("Tutorial Panel", &ui).AddComponent<UI::TutorialPanel>();
    ui.AddComponent<UI::UiManager>();
    test.Create("Managers").AddComponent<ApplicationManager>();
    test.Step(30 * 5);
    EXPECT_EQ(test.Log().Count("[TutorialPanel] There is no tutorial video to play; the tutorial is skipped"),
              1);
    EXPECT_EQ(Engine::Preferences::GetInt(Constants::TutorialShownKey), 1);
    EXPECT_EQ(test.Log().Count("==== Exception, InitializeCameraCoroutine ==="), 1);
    // Exactly one exception entry: the absent camera is the only thing that failed.
    EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception).size(), 1u);
  }
  Engine::Preferences::SetDirectory({});
}

}  // namespace
}  // namespace Vantori::Common
