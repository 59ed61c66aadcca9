#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Scene/AppScene.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidClassRegistry.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/support/HeadlessRun.h"

namespace Vantori::Scene {
namespace {

using Common::UiConstants;

// The app scene run off-screen frame by frame on the fixed clock, with its preferences, permissions
// and dialogs of its own.
class AppRun {
 public:
  explicit AppRun(const char* name, bool returning = true, const std::string& camera = "synthetic:360x640")
      : run_(name) {
    Engine::Preferences::SetDirectory(run_.Folder() / "preferences");
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    if (returning) {
      Engine::Preferences::SetInt(Common::Constants::TermsAndPrivacyAcceptedKey, 1);
      Engine::Preferences::SetInt(Common::Constants::TutorialShownKey, 1);
    }
    Build(*Platform::CameraSelection::Parse(camera));
  }
  AppRun(const char* name, const Platform::SyntheticCameraOptions& camera) : run_(name) {
    Engine::Preferences::SetDirectory(run_.Folder() / "preferences");
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetInt(Common::Constants::TermsAndPrivacyAcceptedKey, 1);
    Engine::Preferences::SetInt(Common::Constants::TutorialShownKey, 1);
    Build(Platform::CameraSelection::Synthetic(camera));
  }
  ~AppRun() {
    app_.reset();
    scene_.reset();
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetDirectory({});
  }

  Engine::Scene& Scene() { return *scene_; }
  Engine::CaptureLogSink& Log() { return run_.Log(); }
  double Now() const { return Engine::Time::SinceStartAsDouble(); }

  bool IsShown(const std::string& name) const {
    auto* registry = scene_->Find<Common::UI::UiManager>(Engine::Inactive::Include);
    const Common::UI::AbstractPanel* panel = registry ? registry->GetPanel(name) : nullptr;
    return panel && panel->Owner().ActiveSelf() && panel->IsShown();
  }

  // Runs frames until `done` holds after one, for at most `seconds`; the time it held at, if it did.
  std::optional<double> RunUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (Now() < end) {
      loop_.SetFrameLimit(loop_.FramesRun() + 1);
      if (!loop_.Run(*scene_)) return std::nullopt;
      if (done()) return Now();
    }
    return std::nullopt;
  }
  std::optional<double> RunUntilShown(const std::string& panel, double seconds = 10.0) {
    return RunUntil([&] { return IsShown(panel); }, seconds);
  }

 private:
  void Build(const Platform::CameraSelection& camera) {
    scene_ = std::make_unique<Engine::Scene>();
    app_.emplace(*scene_, camera, Platform::CameraPacing::Stepped, Platform::AudioInput::Tone);
  }

  Testing::HeadlessRun run_;
  Platform::HeadlessWindow window_{270, 480};
  Platform::MainLoop loop_{window_};
  std::unique_ptr<Engine::Scene> scene_;
  std::optional<AppScene> app_;
};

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

// The review is up when a recording fails to start: it goes, and the main panel comes back.
TEST(AppSceneTest, AStartErrorDuringTheReviewBringsTheMainPanelBack) {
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
TEST(AppSceneTest, TheFrameRateFollowsTheAppAndTheRecording) {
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
