#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Scene/AppScene.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Scene.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/dialogs/DialogRequest.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "tests/app/Scene/AppRun.h"

namespace Vantori::Scene {
namespace {

using Common::UiConstants;
using Testing::AppRun;

constexpr double kFrame = 1.0 / 30.0;

// Consent given and the tutorial seen before: the splash for 2 s, 0.5 s, one frame, the permissions
// granted without a question, 0.25 s, the camera's start of at least 1 s, 0.5 s, and the main panel.
TEST(AppSceneTest, ASecondStartShowsTheMainPanelAfterTheStartUpsWaits) {
  AppRun app("app-second");
  const auto splashHidden =
      app.RunUntil([&] { return !app.IsShown(UiConstants::SplashScreenPanelName); }, 3.0);
  const auto mainShown = app.RunUntilShown(UiConstants::MainPanelName);
  ASSERT_TRUE(splashHidden && mainShown);
  EXPECT_NEAR(*splashHidden, 2.0, kFrame * 1.5);
  EXPECT_NEAR(*mainShown, 2.0 + 0.5 + kFrame + 0.25 + 1.0 + 0.5, kFrame * 2.5);
  EXPECT_FALSE(app.IsShown(UiConstants::PermissionsBackgroundPanel));
  EXPECT_EQ(app.Log().Count("[ApplicationManager] PlayTutorialCoroutine - Skipping tutorial, already known"),
            1);
  EXPECT_TRUE(app.Log().Lines(Engine::LogLevel::Error).empty());
}

// The camera takes longer than the second the start waits anyway: the main panel follows 0.5 s after
// the start completed.
TEST(AppSceneTest, ASlowCameraStartShowsTheMainPanelHalfASecondAfterItCompletes) {
  Platform::SyntheticCameraOptions camera;
  camera.width = 360;
  camera.height = 640;
  camera.startDelaySeconds = 1.6;
  AppRun app("app-slow", camera);
  const auto started =
      app.RunUntil([&] { return app.Log().Count("[DeviceCamaraManager] Start Running") > 0; }, 5.0);
  const auto mainShown = app.RunUntilShown(UiConstants::MainPanelName);
  ASSERT_TRUE(started && mainShown);
  EXPECT_NEAR(*mainShown - *started, 1.6 + 0.5, kFrame * 2.5);
}

// A camera that cannot start: the fault between its framing lines, the backdrop stays, no main panel.
TEST(AppSceneTest, ACameraStartThatFailsIsLoggedAndTheMainPanelNeverShows) {
  AppRun app("app-camera-fails", true, "synthetic:360x640,fail-start");
  ASSERT_TRUE(app.RunUntil([&] { return app.Log().Count("====") > 0; }, 6.0));
  app.RunUntil([] { return false; }, 2.0);
  std::vector<std::string> lines;
  for (const Engine::LogEntry& entry : app.Log().Entries()) lines.push_back(entry.text);
  const auto open = std::find(lines.begin(), lines.end(), "==== Exception, InitializeCameraCoroutine ===");
  ASSERT_NE(open, lines.end());
  ASSERT_GE(lines.end() - open, 3);
  EXPECT_NE((open + 1)->find("the synthetic camera failed to start"), std::string::npos) << *(open + 1);
  EXPECT_EQ(*(open + 2), "====");
  EXPECT_FALSE(app.IsShown(UiConstants::MainPanelName));
  EXPECT_TRUE(app.IsShown(UiConstants::PermissionsBackgroundPanel));
}

// Calls while the camera is being started, or after, start nothing; the one start shows the main panel.
TEST(AppSceneTest, TheCameraIsInitializedOnce) {
  AppRun app("app-once");
  ASSERT_TRUE(app.RunUntil([&] { return app.Log().Count("[DeviceCamaraManager] Start Running") > 0; }, 5.0));
  auto* manager = app.Scene().Find<Common::ApplicationManager>(Engine::Inactive::Include);
  manager->InitializeCamera();
  manager->InitializeCamera();
  ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
  manager->InitializeCamera();
  app.RunUntil([] { return false; }, 2.0);
  EXPECT_EQ(app.Log().Count("[ApplicationManager] InitializeCameraCoroutine"), 4);
  EXPECT_EQ(app.Log().Count("[DeviceCamaraManager] Start Running"), 1);
  EXPECT_TRUE(app.IsShown(UiConstants::MainPanelName));
}

// A manager disabled while it starts the camera ends that routine; once enabled again it can start one.
TEST(AppSceneTest, AnInitializationCutShortByDisablingDoesNotBlockTheNext) {
  AppRun app("app-cut-short");
  ASSERT_TRUE(app.RunUntil([&] { return app.Log().Count("[DeviceCamaraManager] Start Running") > 0; }, 5.0));
  auto* manager = app.Scene().Find<Common::ApplicationManager>(Engine::Inactive::Include);
  manager->SetEnabled(false);
  manager->SetEnabled(true);
  manager->InitializeCamera();
  EXPECT_EQ(app.Log().Count("[DeviceCamaraManager] Start Running"), 2);
  EXPECT_TRUE(app.RunUntilShown(UiConstants::MainPanelName, 3.0));
}

// With consent stored, the request still sets the dialog's labels for what follows, and shows nothing.
TEST(AppSceneTest, StoredConsentSetsTheLabelsAndAsksNothing) {
  AppRun app("app-consent");
  ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
  Platform::NativeDialog::SetLabels("a", "b", "c");
  const std::size_t lines = app.Log().Entries().size();
  app.Scene()
      .Find<Common::ApplicationManager>(Engine::Inactive::Include)
      ->RequestAgreementOnPrivacyAndTerms();
  app.RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(Platform::NativeDialog::DecideLabel(), "Accept");
  EXPECT_EQ(Platform::NativeDialog::CancelLabel(), "Read terms");
  EXPECT_EQ(Platform::NativeDialog::CloseLabel(), "");
  EXPECT_EQ(Platform::NativeDialog::Shown(), nullptr);
  EXPECT_EQ(app.Log().Entries().size(), lines);
}

// The microphone's alert, as the camera settings show it: its one button opens the app's settings page,
// dismissing it quits the app.
TEST(AppSceneTest, TheMicrophoneAlertLeadsToTheSettingsOrQuits) {
  for (const bool toSettings : {true, false}) {
    SCOPED_TRACE(toSettings ? "settings" : "dismissed");
    AppRun app("app-microphone-alert");
    ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
    app.Scene()
        .Find<Common::ApplicationManager>(Engine::Inactive::Include)
        ->ShowMicrophonePermissionDeniedAlert();
    const Platform::DialogRequest* shown = Platform::NativeDialog::Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->title, "Microphone access needed");
    EXPECT_EQ(shown->closeLabel, "Open settings");
    Platform::NativeDialog::AnswerShown(toSettings);
    app.RunUntil([] { return false; }, 0.2);
    EXPECT_EQ(app.Log().Count("[AppSettings] Opened the settings of com.vantori.solvey"), toSettings ? 1 : 0);
    EXPECT_EQ(Engine::Application::IsQuitRequested(), !toSettings);
    Platform::AndroidBridge::Reset();
  }
}

// A bridge that fails to open the settings is logged as a fault, and the app goes on.
TEST(AppSceneTest, ABrokenSettingsBridgeIsLoggedAndTheAppGoesOn) {
  AppRun app("app-bridge");
  ASSERT_TRUE(app.RunUntilShown(UiConstants::MainPanelName));
  Platform::AndroidClassRegistry::Remove("android.net.Uri");
  app.Scene().Find<Common::ApplicationManager>(Engine::Inactive::Include)->OpenApplicationSettings();
  Platform::AndroidClassRegistry::Reset();
  std::vector<std::string> lines;
  for (const Engine::LogEntry& entry : app.Log().Entries()) lines.push_back(entry.text);
  const auto open = std::find(lines.begin(), lines.end(), "==== Exception, OpenApplicationSettings ===");
  ASSERT_NE(open, lines.end());
  ASSERT_GE(lines.end() - open, 3);
  EXPECT_EQ(*(open + 2), "====");
  EXPECT_EQ(app.Log().Lines(Engine::LogLevel::Exception).size(), 1u);
  EXPECT_EQ(Platform::AndroidBridge::LiveObjectCount(), 0);
  EXPECT_TRUE(app.RunUntil([] { return false; }, 0.5) == std::nullopt);
  EXPECT_TRUE(app.IsShown(UiConstants::MainPanelName));
}

}  // namespace
}  // namespace Vantori::Scene
