#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "engine/ui/Toggle.h"
#include "platform/android/AndroidBridge.h"
#include "platform/android/AndroidJavaClass.h"
#include "platform/android/AndroidJavaObject.h"
#include "platform/android/AppSettingsScreen.h"
#include "platform/android/DesktopAndroidClasses.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/PermissionStore.h"
#include "platform/permissions/Permissions.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Engine::SceneObject;

const std::string kCamera = "android.permission.CAMERA";
const std::string kMicrophone = "android.permission.RECORD_AUDIO";

// A component of the app: counts its updates and notes what the application tells it.
class AppProbe : public Engine::Component {
 public:
  // Keeps a reference, so the journal must outlive the component. The "app " prefix tells these
  // entries from the ones the fixture's own event handlers write to the same journal, which makes
  // the order between component and event visible.
  explicit AppProbe(std::vector<std::string>& journal) : journal_(journal) {}
  int updates = 0;

 protected:
  void OnUpdate() override { ++updates; }
  void OnPause(bool paused) override { journal_.push_back(paused ? "app paused" : "app resumed"); }
  void OnFocus(bool focused) override { journal_.push_back(focused ? "app focused" : "app unfocused"); }

 private:
  std::vector<std::string>& journal_;
};

// The app's scene run by the main loop off-screen, with the bridge opening the settings page.
class AppSettingsScreenTest : public ::testing::Test {
 protected:
  AppSettingsScreenTest() {
    // The process id keeps test processes running side by side out of each other's stored
    // preferences; the removal that follows clears what an earlier process with the same id may
    // have left.
    folder_ = fs::temp_directory_path() / ("solvey-app-settings-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    Engine::Preferences::SetDirectory(folder_);
    Engine::Application::Reset();
    Engine::Input::Reset();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log_);
    Permissions::Reset();
    AndroidBridge::Reset();
    // Both handlers capture this, and the events outlive the fixture, so the tokens are kept for
    // the destructor to remove them.
    pauseToken_ = Engine::Application::PauseChanged().Add(
        [this](bool paused) { journal_.push_back(paused ? "paused" : "resumed"); });
    focusToken_ = Engine::Application::FocusChanged().Add(
        [this](bool focused) { journal_.push_back(focused ? "focused" : "unfocused"); });
    probe_ = &app_.CreateObject("App").AddComponent<AppProbe>(journal_);
  }
  ~AppSettingsScreenTest() override {
    Engine::Application::PauseChanged().Remove(pauseToken_);
    Engine::Application::FocusChanged().Remove(focusToken_);
    AndroidBridge::Reset();
    Permissions::Reset();
    Engine::Log::ResetSinks();
    Engine::Input::Reset();
    Engine::Screen::Reset();
    // Preferences are pointed away from the folder before it is deleted.
    Engine::Preferences::SetDirectory({});
    fs::remove_all(folder_);
  }

  // The loop's limit counts frames since the loop was made, not per run, so the frames already run
  // are added: after 2 frames, Frames(3) sets the limit to 5. A failed assertion here returns from
  // this helper only, not from the calling test.
  void Frames(int count) {
    loop_.SetFrameLimit(loop_.FramesRun() + count);
    ASSERT_TRUE(loop_.Run(app_));
  }

  // What the app's "settings" button does on the phone.
  static void StartAppDetails() {
    // The arguments follow Android's Uri.fromParts: scheme, scheme-specific part and fragment,
    // where nullptr means no fragment.
    AndroidJavaObject uri = AndroidJavaClass(DesktopAndroidClasses::UriClassName)
                                .CallStaticObject("fromParts", {"package", "com.vantori.solvey", nullptr});
    AndroidJavaObject intent(DesktopAndroidClasses::IntentClassName,
                             {DesktopAndroidClasses::ApplicationDetailsSettingsAction, uri});
    AndroidJavaClass(AndroidBridge::PlayerClassName)
        .GetStaticObject("currentActivity")
        .Call("startActivity", {intent});
  }

  // Searches the page's scene only, never the app's, and gives null when no page is open. Tests
  // use that to prove an object did not end up in the page.
  static SceneObject* Find(const char* name) {
    Engine::Scene* page = AppSettingsScreen::Scene();
    return page ? page->FindObject(name) : nullptr;
  }

  // Presses and releases over the centre of a page's object, a frame each.
  void Click(const char* name) {
    SceneObject* object = Find(name);
    ASSERT_NE(object, nullptr) << name;
    // Layout has to be current before the corners are read, or the click could land where the
    // object no longer is.
    Engine::Canvas::ForceUpdateCanvases();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (10, 20) and (50, 40)
    // give (30, 30).
    const auto corners = static_cast<Engine::RectTransform&>(object->GetTransform()).GetWorldCorners();
    Engine::Input::SetPointerPosition({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    Engine::Input::SetPointerPressed(true);
    Frames(1);
    Engine::Input::SetPointerPressed(false);
    Frames(1);
  }

  // A missing object also reads as off, so only a true result proves that the switch exists.
  static bool SwitchIsOn(const char* name) {
    SceneObject* object = Find(name);
    return object && object->GetComponent<Engine::Toggle>()->IsOn();
  }

  fs::path folder_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
  // Declared before app_, so it is destroyed after the scene and the probe that refers to it.
  std::vector<std::string> journal_;
  Engine::Event<bool>::Token pauseToken_ = 0;
  Engine::Event<bool>::Token focusToken_ = 0;
  HeadlessWindow window_{270, 480};
  // Built on window_, which must therefore stay declared above it.
  MainLoop loop_{window_};
  Engine::Scene app_;
  AppProbe* probe_ = nullptr;
};

enum class Closer { BackButton, Escape };

class AppSettingsCloseTest : public AppSettingsScreenTest, public ::testing::WithParamInterface<Closer> {};

TEST_P(AppSettingsCloseTest, ThePageRunsInsteadOfThePausedAppUntilClosed) {
  Frames(2);
  EXPECT_EQ(probe_->updates, 2);
  StartAppDetails();
  ASSERT_TRUE(AppSettingsScreen::IsOpen());
  // Focus goes before the pause, and at each step the component hears of it before the global
  // event. All four entries are there without a frame having run.
  EXPECT_EQ(journal_, (std::vector<std::string>{"app unfocused", "unfocused", "app paused", "paused"}));
  EXPECT_TRUE(log_->Contains("[AppSettings] Opened the settings of com.vantori.solvey"));
  ASSERT_NE(Find("App Settings"), nullptr);
  EXPECT_EQ(Find("Title")->GetComponent<Engine::Text>()->GetText(), "App info");
  EXPECT_EQ(Find("Package")->GetComponent<Engine::Text>()->GetText(), "com.vantori.solvey");
  for (const char* name : {"Camera Switch", "Microphone Switch", "Back Button"})
    EXPECT_NE(Find(name), nullptr) << name;
  EXPECT_EQ(app_.FindObject("App Settings"), nullptr) << "the page is a scene of its own";

  // Time keeps stepping while the app stands still: three frames add three steps to the clock, yet
  // the probe's count stays at 2.
  const double before = Engine::Time::SinceStartAsDouble();
  Frames(3);
  EXPECT_EQ(probe_->updates, 2) << "the app ticked behind its settings page";
  EXPECT_NEAR(Engine::Time::SinceStartAsDouble() - before, 3 * MainLoop::kSteppedFrameSeconds, 1e-9);

  journal_.clear();
  if (GetParam() == Closer::BackButton) {
    Click("Back Button");
  } else {
    Engine::Input::SetKey(Engine::KeyCode::Escape, true);
    Frames(1);
    Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  }
  EXPECT_FALSE(AppSettingsScreen::IsOpen());
  EXPECT_EQ(AppSettingsScreen::Scene(), nullptr);
  EXPECT_TRUE(log_->Contains("[AppSettings] Closed"));
  // Closing takes two frames by the button and one by Escape, so the count is sampled here instead
  // of assumed, and just the next frame is required to add one update.
  const int updatesWhenClosed = probe_->updates;
  Frames(1);
  // The way back mirrors the way out: resume first, then focus, with the component ahead of the
  // event each time.
  EXPECT_EQ(journal_, (std::vector<std::string>{"app resumed", "resumed", "app focused", "focused"}));
  EXPECT_EQ(probe_->updates, updatesWhenClosed + 1);
  EXPECT_EQ(Engine::Scene::Current(), &app_) << "the page's scene is gone";
  EXPECT_EQ(log_->Count("[AppSettings] Closed"), 1);
}

INSTANTIATE_TEST_SUITE_P(Closers, AppSettingsCloseTest, ::testing::Values(Closer::BackButton, Closer::Escape),
                         [](const auto& info) {
                           // These become the suffixes of the test names, where googletest accepts
                           // only letters, digits and underscores.
                           return info.param == Closer::BackButton ? "Back" : "Escape";
                         });

TEST_F(AppSettingsScreenTest, TheSwitchesShowAndChangeThePermissions) {
  Permissions::SetAskUser(true);
  // Set before the page opens, so the two switches start out different and a page that ignored the
  // stored state would fail.
  Permissions::SetFromSystemSettings(kMicrophone, true);
  StartAppDetails();
  Frames(1);
  EXPECT_FALSE(SwitchIsOn("Camera Switch"));
  EXPECT_TRUE(SwitchIsOn("Microphone Switch"));

  Click("Camera Switch");
  EXPECT_TRUE(SwitchIsOn("Camera Switch"));
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kCamera));
  Click("Microphone Switch");
  EXPECT_FALSE(SwitchIsOn("Microphone Switch"));
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kMicrophone));
  // Reads the answers back from the store: the clicks must have been saved, the refusal as well as
  // the grant, and nothing else beside them.
  EXPECT_EQ(PermissionStore::Load(), (PermissionStore::Answers{{kCamera, PermissionAnswer::Granted},
                                                               {kMicrophone, PermissionAnswer::Denied}}));

  // Whatever else changes a permission, the page follows.
  Permissions::ReportDeviceUnavailable(kCamera);
  // The page picks up an outside change within one frame; the click after it must then turn the
  // switch on again, not off.
  Frames(1);
  EXPECT_FALSE(SwitchIsOn("Camera Switch"));
  Click("Camera Switch");
  EXPECT_TRUE(SwitchIsOn("Camera Switch"));
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kCamera));
}

TEST_F(AppSettingsScreenTest, EveryControlIsATouchTargetAtLeast) {
  StartAppDetails();
  Frames(1);
  Engine::Canvas::ForceUpdateCanvases();
  const auto controls = AppSettingsScreen::Scene()->FindAll<Engine::Selectable>();
  // The exact count keeps the loop below from passing on an empty or incomplete list.
  ASSERT_EQ(controls.size(), 3u) << "the back button and two switches";
  for (const Engine::Selectable* control : controls) {
    const Engine::Vector2 size = static_cast<Engine::RectTransform&>(control->Owner().GetTransform()).Size();
    EXPECT_GE(size.x, Engine::Theme::Touch) << control->Owner().Name();
    EXPECT_GE(size.y, Engine::Theme::Touch) << control->Owner().Name();
  }
}

// What the app shows while its page is in front (an alert at the end of a save, a question) is put into
// the app's own scene and is there, and answerable, when the user comes back.
TEST_F(AppSettingsScreenTest, WhatTheAppShowsMeanwhileWaitsInTheAppForItsReturn) {
  Permissions::SetAskUser(true);
  StartAppDetails();
  Frames(1);
  Platform::NativeDialog::ShowSubmitDialog("Saved", "Your video is in the album", {});
  Permissions::RequestUserPermission(kMicrophone, {});
  Frames(2);
  EXPECT_NE(app_.FindObject("Native Dialog"), nullptr);
  EXPECT_NE(app_.FindObject("Permission Question"), nullptr);
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  EXPECT_EQ(Find("Permission Question"), nullptr);

  // This Escape must close the page alone. The dialog and the question waiting in the app's scene
  // have to survive it, which the checks below confirm.
  Engine::Input::SetKey(Engine::KeyCode::Escape, true);
  Frames(1);
  Engine::Input::SetKey(Engine::KeyCode::Escape, false);
  Frames(2);
  ASSERT_FALSE(AppSettingsScreen::IsOpen());
  ASSERT_NE(Platform::NativeDialog::Shown(), nullptr);
  EXPECT_EQ(Platform::NativeDialog::Shown()->title, "Saved");
  EXPECT_NE(Permissions::PendingQuestion(), nullptr);
  EXPECT_NE(app_.FindObject("Native Dialog"), nullptr);
  EXPECT_EQ(log_->Count("closed unanswered"), 0);
  // The fixture's destructor does not reset the dialog itself, so the test that showed it does.
  Platform::NativeDialog::Reset();
}

TEST_F(AppSettingsScreenTest, OpeningTwiceKeepsOnePageAndResetDropsItWithoutResuming) {
  StartAppDetails();
  Engine::Scene* page = AppSettingsScreen::Scene();
  StartAppDetails();
  EXPECT_EQ(AppSettingsScreen::Scene(), page);
  // Closed and opened again before the old page ended: the app never came back in between.
  AppSettingsScreen::Close();
  // No frame runs between closing and reopening, so ReleaseClosed finds a page that is wanted
  // again and must leave it open. The journal still holds just the four entries of the first
  // opening.
  StartAppDetails();
  AppSettingsScreen::ReleaseClosed();
  EXPECT_TRUE(AppSettingsScreen::IsOpen());
  EXPECT_NE(AppSettingsScreen::Scene(), nullptr);
  EXPECT_EQ(journal_, (std::vector<std::string>{"app unfocused", "unfocused", "app paused", "paused"}));
  AppSettingsScreen::Reset();
  EXPECT_FALSE(AppSettingsScreen::IsOpen());
  EXPECT_EQ(Engine::Scene::Current(), &app_);
  // Still four entries: Reset hands the current scene back to the app but reports neither a resume
  // nor a focus change.
  EXPECT_EQ(journal_.size(), 4u);
}

}  // namespace
}  // namespace Platform
