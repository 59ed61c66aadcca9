#include <gtest/gtest.h>

#include <string>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "platform/recorder/Recorder.h"
#include "tests/app/Scene/AppRun.h"

// Sessions against the whole app that need a recording: until the recording and review screens have
// their controls, the session reaches them through the app's managers, the rest as a user would.
namespace Vantori::Scene {
namespace {

using Common::UiConstants;
using Testing::AppRun;

constexpr double kFrame = 1.0 / 30.0;

// The review is up when a recording fails to start: it goes, and the main panel comes back.
TEST(RecordingSessionTest, AStartErrorDuringTheReviewBringsTheMainPanelBack) {
  AppRun app("app-review-error");
  ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
  auto* registry = app.Scene().Find<Common::UI::UiManager>(Engine::Inactive::Include);
  registry->HidePanel(UiConstants::MainPanelName);
  registry->ShowPanel(UiConstants::PostRecordingPanelName);
  ASSERT_TRUE(app.RunUntilShown(UiConstants::PostRecordingPanelName, 1.0));
  // Takes cannot be written under a file.
  app.Scene().Find<Platform::Recorder>(Engine::Inactive::Include)->SetCacheDirectory("/dev/null/takes");
  app.Scene().Find<Common::RecordingManager>(Engine::Inactive::Include)->StartRecording(nullptr);
  ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName, 5.0));
  EXPECT_EQ(app.Log().Count("[ApplicationManager] Handled Start Recording Error"), 1);
  EXPECT_FALSE(app.IsShown(UiConstants::PostRecordingPanelName));
}

// The target frame rate while recording: 60 only in the Quorin app with its flag set, else 30. Any
// other rate set by someone else is undone within a frame.
TEST(RecordingSessionTest, TheFrameRateFollowsTheAppAndTheRecording) {
  struct Case {
    const char* identifier;
    bool force60;
    int whileRecording;
  };
  for (const Case& c : {Case{"com.vantori.quorin", true, 60}, Case{"com.vantori.quorin", false, 30},
                        Case{"com.vantori.solvey", true, 30}}) {
    SCOPED_TRACE(std::string(c.identifier) + (c.force60 ? " forced to 60" : ""));
    AppRun app("app-rate");
    Engine::Application::SetIdentifier(c.identifier);
    ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
    auto* manager = app.Scene().Find<Common::ApplicationManager>(Engine::Inactive::Include);
    auto* recording = app.Scene().Find<Common::RecordingManager>(Engine::Inactive::Include);
    manager->SetForce60FpsApplicationFrameRate(c.force60);
    Engine::Application::SetTargetFrameRate(45);
    app.RunUntil([] { return false; }, kFrame);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);

    recording->SetRecordingDuration(2);
    recording->StartRecording(nullptr);
    ASSERT_TRUE(app.RunUntil([&] { return recording->IsRecording(); }, 2.0));
    Engine::Application::SetTargetFrameRate(45);
    app.RunUntil([] { return false; }, kFrame);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), c.whileRecording);

    ASSERT_TRUE(app.RunUntil([&] { return !recording->IsRecording(); }, 5.0));
    app.RunUntil([] { return false; }, kFrame);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30);
  }
}

}  // namespace
}  // namespace Vantori::Scene
