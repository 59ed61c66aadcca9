#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Scene/AppScene.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/support/HeadlessRun.h"

namespace Vantori::Scene {
namespace {

using Common::UiConstants;

struct AppRun {
  explicit AppRun(const char* name) : run(name) {
    Engine::Preferences::SetDirectory(run.Folder() / "preferences");
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
  }
  ~AppRun() {
    Platform::Permissions::Reset();
    Platform::NativeDialog::Reset();
    Engine::Preferences::SetDirectory({});
  }

  Testing::HeadlessRun run;
};

bool IsShown(const Engine::Scene& scene, const std::string& name) {
  auto* registry = scene.Find<Common::UI::UiManager>(Engine::Inactive::Include);
  const Common::UI::AbstractPanel* panel = registry ? registry->GetPanel(name) : nullptr;
  return panel && panel->Owner().ActiveSelf() && panel->IsShown();
}

// Consent given and the tutorial seen before: the splash for 2 s, 0.5 s, one frame, the permissions
// granted without a question, 0.25 s, the camera's start of at least 1 s, 0.5 s, and the main panel.
TEST(AppSceneTest, ASecondStartShowsTheMainPanelAfterTheStartUpsWaits) {
  AppRun app("app-second");
  Engine::Preferences::SetInt(Common::Constants::TermsAndPrivacyAcceptedKey, 1);
  Engine::Preferences::SetInt(Common::Constants::TutorialShownKey, 1);
  Platform::HeadlessWindow window(270, 480);
  Platform::MainLoop loop(window);
  Engine::Scene scene;
  AppScene appScene(scene, *Platform::CameraSelection::Parse("synthetic:360x640"),
                    Platform::CameraPacing::Stepped, Platform::AudioInput::Tone);
  std::optional<double> splashHidden;
  std::optional<double> mainShown;
  loop.SetFrameHooks(nullptr, [&](const Engine::PaintSurface&) {
    if (!splashHidden && !IsShown(scene, UiConstants::SplashScreenPanelName))
      splashHidden = Engine::Time::SinceStartAsDouble();
    if (!mainShown && IsShown(scene, UiConstants::MainPanelName))
      mainShown = Engine::Time::SinceStartAsDouble();
  });
  loop.SetFrameLimit(180);
  ASSERT_TRUE(loop.Run(scene));
  ASSERT_TRUE(splashHidden && mainShown);
  const double frame = 1.0 / 30.0;
  EXPECT_NEAR(*splashHidden, 2.0, frame * 1.5);
  EXPECT_NEAR(*mainShown, 2.0 + 0.5 + frame + 0.25 + 1.0 + 0.5, frame * 2.5);
  EXPECT_FALSE(IsShown(scene, UiConstants::PermissionsBackgroundPanel));
  EXPECT_EQ(
      app.run.Log().Count("[ApplicationManager] PlayTutorialCoroutine - Skipping tutorial, already known"),
      1);
  EXPECT_TRUE(app.run.Log().Lines(Engine::LogLevel::Error).empty());
}

}  // namespace
}  // namespace Vantori::Scene
