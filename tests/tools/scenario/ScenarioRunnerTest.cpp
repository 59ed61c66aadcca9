/*
 * Plays JSON scenarios on small scenes built in code and checks the runner's result, its log and
 * what the scene's components noticed. A test makes a ScenarioRig, adds objects and timed acts to
 * its scene, calls Run, and then reads the log or the variables its callbacks have filled. Run
 * parses the text, hands the scenario to a runner and turns the main loop until the run ends, so
 * the checks after it look at a finished run. The result is 0 when the steps all ran and 1 when
 * one failed or was not reached. A rig plays one scenario, so the table tests build a new one for
 * each case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/Permissions.h"
#include "tests/platform/window/PngImage.h"
#include "tests/tools/scenario/ScenarioRig.h"

namespace Scenarios::Testing {
namespace {

using Engine::Vector2;

// Finds the part anywhere in the text, so a message can be given without the time and level before
// it. Where the end of a line matters, the caller puts a newline in the part.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Steps run when their time comes on the stepped clock: `at` from the start, `after` from the end of the
// step before, `wait` for its length, the rest at once; a tap takes two frames and the next touch waits
// for a frame of its own.
TEST(ScenarioRunnerTest, StepsRunAtTheirTimesInOrder) {
  ScenarioRig rig;
  ASSERT_EQ(rig.Run(R"({"settings": {"fps": 10}, "steps": [
      {"wait": 1},
      {"after": 0.5, "expect_log": "never logged", "present": false},
      {"at": 3, "wait": 0},
      {"expect_log": "never logged", "present": false},
      {"tap_at": [1, 1]},
      {"tap_at": [1, 1]},
      {"expect_log": "never logged", "present": false}
    ]})"),
            0)
      << rig.LogText();
  const std::map<int, std::string> times = rig.StepTimes();
  // At 10 frames a second a frame is 0.1 s. Step 1 starts in the first frame, at 0.1, and ends at
  // 1.1; half a second later, at 1.6, step 2 runs. Step 3 starts at 3.0 and waits for nothing, so
  // steps 4 and 5 share its frame. The first tap presses at 3.0 and releases at 3.1, where step 6
  // begins. Its own press has to wait for 3.2 and its release for 3.3, which is when step 7 runs.
  const std::map<int, std::string> expected{{1, "0.100"}, {2, "1.600"}, {3, "3.000"}, {4, "3.000"},
                                            {5, "3.000"}, {6, "3.100"}, {7, "3.300"}};
  EXPECT_EQ(times, expected) << rig.LogText();
  EXPECT_TRUE(Has(rig.LogText(), "INFO [Scenario] passed: all 7 steps ran"));
}

// wait_log looks only at lines logged after it began, up to its time-out; the failure names the step.
TEST(ScenarioRunnerTest, WaitLogWaitsForALaterLineUntilItsTimeOut) {
  ScenarioRig rig;
  // This line is logged while step 1 is still waiting for another one. Step 2 asks for it later
  // and must not be satisfied by it.
  rig.AddAt(0.5, [] { Engine::Log::Info("early line"); });
  // The message spans two lines, and the wait must still find the first of them.
  rig.AddAt(2.0, [] { Engine::Log::Info("camera ready\nsecond line"); });
  EXPECT_EQ(rig.Run(R"({"settings": {"fps": 10}, "steps": [
      {"wait_log": "camera ready", "timeout": 3},
      {"wait_log": "early line", "timeout": 0.5},
      {"quit": true}
    ]})"),
            1);
  const std::string log = rig.LogText();
  // The awaited line is logged at 2.0 and the next step starts one frame later, at 2.1. Its
  // time-out of 0.5 s then runs out at 2.6, the time the error below carries.
  EXPECT_EQ(rig.StepTimes().at(2), "2.100") << log;
  EXPECT_TRUE(Has(log, "2.600 ERROR scenario: step 2 (wait_log \"early line\"): no such line within 0.5 s"))
      << log;
  // The failed step ends the run, so the quit step after it must leave no trace in the log.
  EXPECT_FALSE(Has(log, "step 3")) << log;
}

// A canvas over the 540 x 960 screen (reference 1080 x 1920, so half a unit a pixel) with buttons whose
// clicks are counted by name.
class Buttons {
 public:
  // The canvas and the event system are made once, here, and Add hangs the buttons below the
  // canvas. The rig is kept by reference and has to outlive this object.
  explicit Buttons(ScenarioRig& rig) : rig_(rig) {
    canvas_ = &rig.Scene().CreateObject("Canvas");
    canvas_->AddComponent<Engine::RectTransform>();
    canvas_->AddComponent<Engine::Canvas>();
    rig.Scene().CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
  }
  // `area` in canvas units from the canvas's bottom-left corner.
  void Add(const std::string& group, const std::string& name, Engine::Rect area) {
    // A group is made on first use and found again afterwards, so two buttons of "Dialog" become
    // siblings under one object. That gives them distinct paths such as "Dialog/Cancel Button".
    Engine::SceneObject* parent = canvas_->FindChild(group);
    if (!parent) {
      parent = &rig_.Scene().CreateObject(group, canvas_);
      auto& rect = parent->AddComponent<Engine::RectTransform>();
      // Anchors from zero to one with no size delta stretch the group over the whole canvas. Its
      // bottom-left corner is then the canvas's, which lets the area of a button be given in
      // canvas units.
      rect.SetAnchorMin(Vector2::Zero);
      rect.SetAnchorMax(Vector2::One);
      rect.SetSizeDelta(Vector2::Zero);
    }
    Engine::SceneObject& object = rig_.Scene().CreateObject(name, parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // With both anchors and the pivot in the bottom-left corner, the anchored position is the
    // button's own bottom-left corner and the size delta is its full size.
    rect.SetAnchorMin(Vector2::Zero);
    rect.SetAnchorMax(Vector2::Zero);
    rect.SetPivot(Vector2::Zero);
    rect.SetAnchoredPosition({area.x, area.y});
    rect.SetSizeDelta({area.width, area.height});
    object.AddComponent<Engine::Image>();
    const std::string key = group + "/" + name;
    // The key is captured by value because it ends with this call, while the click comes later,
    // during the run. The counter is reached through this, so the object must stay where it is and
    // alive until the run is over.
    object.AddComponent<Engine::Button>().OnClick().Add([this, key] { ++clicks[key]; });
  }

  // An entry appears with the first click, so a button that was not hit is absent and not zero. An
  // empty map means that no button was clicked.
  std::map<std::string, int> clicks;

 private:
  ScenarioRig& rig_;
  Engine::SceneObject* canvas_ = nullptr;
};

// Taps go through the real event system: a press and a release at the centre of the named object, or
// at a point measured from the screen's top-left corner.
TEST(ScenarioRunnerTest, TapsClickTheNamedButtonAndThePointFromTheTop) {
  ScenarioRig rig;
  Buttons buttons(rig);
  buttons.Add("Dialog", "Decide Button", {100, 100, 300, 100});
  buttons.Add("Dialog", "Cancel Button", {500, 100, 300, 100});
  // Screen pixels 50 to 200 across and 60 to 110 down from the top.
  buttons.Add("Top", "Top Button", {100, 1700, 300, 100});
  // The point [125, 85] is the centre of the top button: halfway between 50 and 200 across, and
  // between 60 and 110 down. The last two steps press and release separately and must add up to
  // one more click.
  ASSERT_EQ(rig.Run(R"({"steps": [
      {"tap": "Decide Button"},
      {"tap": "Dialog/Cancel Button"},
      {"tap_at": [125, 85]},
      {"press": "Decide Button"},
      {"release": "Decide Button"}
    ]})"),
            0)
      << rig.LogText();
  // "Decide Button" counts two clicks, one from the tap and one from the press and release.
  // Comparing the whole map also shows that no tap reached a second button.
  const std::map<std::string, int> expected{
      {"Dialog/Decide Button", 2}, {"Dialog/Cancel Button", 1}, {"Top/Top Button", 1}};
  EXPECT_EQ(buttons.clicks, expected);
}

TEST(ScenarioRunnerTest, ATapOnAnAmbiguousOrMissingObjectFailsNamingTheCandidates) {
  // Names are matched against the end of an object's path. "Decide Button" fits in two groups, so
  // the step fails and lists both instead of picking one. "Cancel/Decide Button" fits none,
  // although an object with the last name exists. The hidden button is found but refused, with a
  // message of its own.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"tap": "Decide Button"})",
       "step 1 (tap \"Decide Button\"): 2 objects match: Canvas/Dialog/Decide Button, Canvas/Alert/Decide "
       "Button"},
      {R"({"tap": "Settings Button"})", "step 1 (tap \"Settings Button\"): no object matches"},
      {R"({"tap": "Cancel/Decide Button"})", "no object matches \"Cancel/Decide Button\""},
      {R"({"drag": "Hidden Button", "to": [1, 1]})", "Canvas/Alert/Hidden Button is not active"},
  };
  for (const auto& [step, message] : cases) {
    SCOPED_TRACE(step);
    ScenarioRig rig;
    Buttons buttons(rig);
    buttons.Add("Dialog", "Decide Button", {100, 100, 300, 100});
    buttons.Add("Alert", "Decide Button", {100, 500, 300, 100});
    buttons.Add("Alert", "Hidden Button", {100, 900, 300, 100});
    // The object is switched off after Add has built it and before the run starts, so the runner
    // meets it inactive from the first frame.
    rig.Scene().FindObject("Hidden Button")->SetActive(false);
    EXPECT_EQ(rig.Run(std::string(R"({"steps": [)") + step + "]}"), 1);
    EXPECT_TRUE(Has(rig.LogText(), message)) << rig.LogText();
    // A step that fails to settle on a target must not touch anything on the way.
    EXPECT_TRUE(buttons.clicks.empty());
  }
}

// Answering what is not asked is a failed step, not a silent success.
TEST(ScenarioRunnerTest, AnswersFailWhenNothingIsAsked) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"dialog": true})", "step 1 (dialog true): no dialog is shown"},
      {R"({"permission": "granted"})", "step 1 (permission \"granted\"): no permission question is pending"},
  };
  for (const auto& [step, message] : cases) {
    SCOPED_TRACE(step);
    // Building the rig resets dialogs and permissions, so a question left by an earlier case
    // cannot be answered by accident.
    ScenarioRig rig;
    EXPECT_EQ(rig.Run(std::string(R"({"steps": [)") + step + "]}"), 1);
    EXPECT_TRUE(Has(rig.LogText(), message)) << rig.LogText();
  }
}

TEST(ScenarioRunnerTest, AnswersReachTheDialogAndThePermissionQuestion) {
  ScenarioRig rig;
  std::vector<std::string> answers;
  // The dialog is shown after the rig is built, since the rig's constructor resets the dialogs and
  // would drop it.
  Platform::NativeDialog::ShowSelectDialog("Terms", "Accept?",
                                           [&](bool yes) { answers.push_back(yes ? "yes" : "no"); });
  // With asking switched on and no presenter set, the request below stays pending until the
  // permission step answers it.
  Platform::Permissions::SetAskUser(true);
  Platform::Permissions::SetPresenter(nullptr);
  Platform::PermissionCallbacks callbacks;
  callbacks.granted = [&](const std::string&) { answers.push_back("camera granted"); };
  Platform::Permissions::RequestUserPermission("android.permission.CAMERA", callbacks);
  // The closing wait of 0.2 s is about six frames at the default 30 a second. It keeps the loop
  // turning after the answers, so a callback that comes a frame later is still counted.
  ASSERT_EQ(rig.Run(R"({"steps": [
      {"dialog": true},
      {"permission": "granted"},
      {"wait": 0.2}
    ]})"),
            0)
      << rig.LogText();
  // The order matters as well: the dialog's answer comes first, as its step does.
  EXPECT_EQ(answers, (std::vector<std::string>{"yes", "camera granted"}));
}

// The "don't ask again" answer exists only after one refusal; offered too early, the step fails.
TEST(ScenarioRunnerTest, DontAskAgainBeforeARefusalFails) {
  ScenarioRig rig;
  Platform::Permissions::SetAskUser(true);
  Platform::Permissions::SetPresenter(nullptr);
  // This is the first request for the permission, with no refusal before it, which is the state in
  // which "denied_forever" has to be rejected. The callbacks are left empty because the test reads
  // just the result and the log.
  Platform::Permissions::RequestUserPermission("android.permission.CAMERA", {});
  EXPECT_EQ(rig.Run(R"({"steps": [{"permission": "denied_forever"}]})"), 1);
  EXPECT_TRUE(Has(rig.LogText(), "\"don't ask again\" is not offered for android.permission.CAMERA"))
      << rig.LogText();
}

// As if switched in the system settings: off asks again next time, on holds at once.
TEST(ScenarioRunnerTest, GrantAndRevokeChangeThePermissionAsTheSystemSettingsWould) {
  ScenarioRig rig;
  Platform::Permissions::SetAskUser(true);
  Platform::Permissions::SetPresenter(nullptr);
  std::vector<bool> held;
  // The grant step runs in the first frame, at 0.1, and this reading is taken in the same frame.
  // It gives true because the step acts before the scene's components are updated. The second
  // reading shares its frame with the revoke step, at 0.2, in the same way and must give false.
  rig.AddAt(0.1, [&] {
    held.push_back(Platform::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
  });
  rig.AddAt(0.2, [&] {
    held.push_back(Platform::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
  });
  ASSERT_EQ(rig.Run(R"({"settings": {"fps": 10}, "steps": [
      {"grant": "android.permission.CAMERA"}, {"at": 0.2, "revoke": "android.permission.CAMERA"}
    ]})"),
            0)
      << rig.LogText();
  EXPECT_EQ(held, (std::vector<bool>{true, false}));
}

// A panel added after the registry was filled is found by its object's name.
TEST(ScenarioRunnerTest, ExpectPanelChecksTheRegisteredOrTheNamedPanelsState) {
  // A null message marks a case that must pass. Step numbers in the messages start at 2 because a
  // wait is put in front of each case. In the last case the first check passes and the second
  // fails, even with "shown" false: an object without a panel is an error and does not count as
  // hidden.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"expect_panel": "Main Panel"}, {"expect_panel": "Settings Panel", "shown": false})", nullptr},
      {R"({"expect_panel": "Settings Panel"})",
       "step 2 (expect_panel \"Settings Panel\"): not shown (its object inactive, its state Hidden)"},
      {R"({"expect_panel": "Main Panel", "shown": false})", "step 2 (expect_panel \"Main Panel\"): shown"},
      {R"({"expect_panel": "Help Panel"})",
       "no panel is registered under that name, and no object matches \"Help Panel\""},
      {R"({"expect_panel": "UI/Late Panel"}, {"expect_panel": "Late Panel/Content", "shown": false})",
       "step 3 (expect_panel \"Late Panel/Content\"): no panel is registered under that name, and "
       "UI/Late Panel/Content has no panel"},
  };
  for (const auto& [steps, message] : cases) {
    SCOPED_TRACE(steps);
    ScenarioRig rig;
    Engine::SceneObject& ui = rig.Scene().CreateObject("UI");
    rig.Scene()
        .CreateObject("Main Panel", &ui)
        .AddComponent<Vantori::Common::UI::AbstractPanel>()
        .SetStartsHidden(false);
    rig.Scene().CreateObject("Settings Panel", &ui).AddComponent<Vantori::Common::UI::AbstractPanel>();
    // The place of this line matters. The two panels above are there when the manager is added and
    // can be found through its registry, while the late panel below comes afterwards and has to be
    // found by its object's name.
    ui.AddComponent<Vantori::Common::UI::UiManager>();
    Engine::SceneObject& late = rig.Scene().CreateObject("Late Panel", &ui);
    late.AddComponent<Vantori::Common::UI::AbstractPanel>().SetStartsHidden(false);
    // The child has no panel of its own, though its parent has one. The check must not climb to
    // the parent's.
    rig.Scene().CreateObject("Content", &late);
    // The panels settle in their first frame.
    EXPECT_EQ(rig.Run(std::string(R"({"steps": [{"wait": 0.1}, )") + steps + "]}"), message ? 1 : 0);
    if (message) {
      EXPECT_TRUE(Has(rig.LogText(), message)) << rig.LogText();
    }
  }
}

// The checks of labels, objects, pictures and the album run as steps; the first that fails ends the run.
TEST(ScenarioRunnerTest, ChecksRunAsStepsUntilOneFails) {
  ScenarioRig rig;
  // The label's text carries bold tags, yet the step expects "07:50" in full. The comparison is
  // therefore with the text as shown, without its markup.
  rig.Scene().CreateObject("Timer").AddComponent<Engine::Text>().SetText("<b>07:50</b>");
  Engine::Texture2D record(2, 2);
  // The picture check compares names, so the texture is given the one that the third step asks
  // for.
  record.SetName("record");
  rig.Scene().CreateObject("Icon").AddComponent<Engine::Image>().SetSprite(&record);
  rig.Scene().CreateObject("Recorder").AddComponent<Vantori::Common::RecordingManager>();
  EXPECT_EQ(rig.Run(R"({"steps": [
      {"expect_text": "Timer", "equals": "07:50"},
      {"expect_active": "Icon", "active": true},
      {"expect_picture": "Icon", "name": "record"},
      {"expect_album": 0},
      {"expect_album": 1, "ext": ".jpg"},
      {"quit": true}
    ]})"),
            1);
  // The album is empty, so expecting 0 passes as step 4 and expecting 1 fails as step 5. The
  // description before the colon leaves the extension out, and the message after it supplies it.
  EXPECT_TRUE(Has(rig.LogText(), "step 5 (expect_album 1): album holds 0 \".jpg\" files, expected 1"))
      << rig.LogText();
  EXPECT_FALSE(Has(rig.LogText(), "step 6")) << rig.LogText();
}

// A quit ends the run: a success only when every step ran.
TEST(ScenarioRunnerTest, AnAppThatQuitsEarlyFailsNamingTheStepNotReached) {
  // The app quits at 1.0 s in both cases. In the first, the wait of 5 s has begun and is reported
  // as not finished. In the second, the wait is over at 0.6 s and step 2 is still waiting for 3 s,
  // so it is reported as not reached.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"wait": 5})", "step 1 (wait 5): not finished: the app quit"},
      {R"({"wait": 0.5}, {"at": 3, "quit": true})", "step 2 (quit): not reached: the app quit"},
  };
  for (const auto& [steps, message] : cases) {
    SCOPED_TRACE(steps);
    ScenarioRig rig;
    rig.AddAt(1.0, [] { Engine::Application::Quit(); });
    EXPECT_EQ(rig.Run(std::string(R"({"settings": {"fps": 10}, "steps": [)") + steps + "]}"), 1);
    const std::string log = rig.LogText();
    // At 10 frames a second the quit falls on a frame of its own time, so the stamp is exact. The
    // newline shows that nothing follows the word.
    EXPECT_TRUE(Has(log, "1.000 QUIT\n")) << log;
    EXPECT_TRUE(Has(log, message)) << log;
  }
}

TEST(ScenarioRunnerTest, ARunThatNeverEndsStopsAtTheTimeLimit) {
  ScenarioRig rig;
  // The step is due at 700 s, beyond the limit of 600, so the limit is what ends the run. Two
  // frames a second keep it short: 600 s are 1200 frames, where the default 30 would need 18000.
  EXPECT_EQ(rig.Run(R"({"settings": {"fps": 2}, "steps": [{"at": 700, "quit": true}]})"), 1);
  EXPECT_TRUE(Has(rig.LogText(), "step 1 (quit): not reached within 600 scenario seconds")) << rig.LogText();
}

// Addresses the app opens are logged, not launched: a run never starts a browser.
TEST(ScenarioRunnerTest, OpenedAddressesAreLoggedAndNotLaunched) {
  ScenarioRig rig;
  const std::filesystem::path launched = rig.Folder() / "launched";
  // This opener would leave a file behind if it were started, which turns "not launched" into
  // something the test can look for. It is set before Run, so the run itself has to keep it from
  // being used.
  Engine::Application::SetUrlOpener({"/bin/sh", "-c", "touch '" + launched.string() + "'"});
  rig.AddAt(0.5, [] { Engine::Application::OpenURL("https://example.com/privacy"); });
  ASSERT_EQ(rig.Run(R"({"settings": {"fps": 10}, "steps": [
      {"wait_log": "OPEN_URL https://example.com/privacy", "timeout": 2},
      {"quit": true}
    ]})"),
            0)
      << rig.LogText();
  EXPECT_TRUE(Has(rig.LogText(), "0.500 OPEN_URL https://example.com/privacy\n")) << rig.LogText();
  // The address is logged at 0.5, the wait sees it in the next frame, and the quit step runs in
  // that frame, at 0.6.
  EXPECT_TRUE(Has(rig.LogText(), "0.600 QUIT\n")) << rig.LogText();
  EXPECT_FALSE(std::filesystem::exists(launched));
  // After the run, addresses open as before.
  EXPECT_EQ(Engine::Application::UrlOpened().Count(), 0);
}

// Keys, orientation, pause and focus reach the engine in the step's frame.
TEST(ScenarioRunnerTest, DeviceStepsReachTheEngine) {
  ScenarioRig rig;
  std::vector<std::string> seen;
  // The two events belong to the application and not to the rig, so these listeners would outlast
  // the test. They write to a local vector and are therefore removed at the end.
  Engine::Application::PauseChanged().Add(
      [&](bool paused) { seen.push_back(paused ? "paused" : "resumed"); });
  Engine::Application::FocusChanged().Add(
      [&](bool focused) { seen.push_back(focused ? "focus" : "no focus"); });
  class BackReader : public Engine::Component {
   public:
    explicit BackReader(std::vector<std::string>& seen) : seen_(seen) {}

   protected:
    void OnUpdate() override {
      // The key counts as going down in a single frame, so one press gives one entry without a
      // flag.
      if (Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) seen_.push_back("back");
      // The orientation stays as it is over the following frames, so a flag is needed to note the
      // turn once.
      if (Engine::Input::DeviceOrientation() == Engine::DeviceOrientation::LandscapeLeft && !turned_) {
        turned_ = true;
        seen_.push_back("landscape");
      }
    }

   private:
    std::vector<std::string>& seen_;
    bool turned_ = false;
  };
  rig.Scene().CreateObject("Reader").AddComponent<BackReader>(seen);
  // The waits leave the component frames in which to read the key and the orientation. The pause
  // and focus steps need none, as their listeners are called directly by the events.
  ASSERT_EQ(rig.Run(R"({"steps": [
      {"key": "escape"}, {"wait": 0.1},
      {"orientation": "landscape-left"}, {"wait": 0.1},
      {"pause": true}, {"pause": false}, {"focus": false}
    ]})"),
            0)
      << rig.LogText();
  EXPECT_EQ(seen, (std::vector<std::string>{"back", "landscape", "paused", "resumed", "no focus"}));
  Engine::Application::PauseChanged().Clear();
  Engine::Application::FocusChanged().Clear();
}

// The screen turns with the device, as a phone's auto-rotating one: the frames that follow are laid out
// and painted on the turned screen, and the turn holds there.
TEST(ScenarioRunnerTest, AnOrientationStepTurnsTheScreen) {
  ScenarioRig rig;
  std::vector<std::string> seen;
  class ScreenReader : public Engine::Component {
   public:
    explicit ScreenReader(std::vector<std::string>& seen) : seen_(seen) {}

   protected:
    void OnUpdate() override {
      const std::string screen = std::to_string(Engine::Screen::Width()) + "x" +
                                 std::to_string(Engine::Screen::Height()) + " " +
                                 std::string(EnumName(Engine::Input::DeviceOrientation()));
      // A line is added just when it differs from the last one, so frames without a change leave
      // no mark. As size and orientation are in one text, a frame where one had turned without the
      // other would show up as an extra entry.
      if (seen_.empty() || seen_.back() != screen) seen_.push_back(screen);
    }

   private:
    std::vector<std::string>& seen_;
  };
  rig.Scene().CreateObject("Reader").AddComponent<ScreenReader>(seen);
  // Each screenshot directly follows its orientation step, with no wait between, so the picture
  // proves that the first frame painted after the turn already has the new size.
  ASSERT_EQ(rig.Run(R"({"steps": [
      {"wait": 0.1}, {"orientation": "landscape-right"}, {"screenshot": "turned.png"},
      {"wait": 0.1}, {"orientation": "portrait-upside-down"}, {"screenshot": "upright.png"}, {"wait": 0.1}
    ]})"),
            0)
      << rig.LogText();
  EXPECT_EQ(seen, (std::vector<std::string>{"540x960 Portrait", "960x540 LandscapeRight",
                                            "540x960 PortraitUpsideDown"}));
  const auto turned = ::Testing::PngImage::Load(rig.Folder() / "turned.png");
  const auto upright = ::Testing::PngImage::Load(rig.Folder() / "upright.png");
  // Both pictures must have loaded before their sizes are read through the pointers below.
  ASSERT_TRUE(turned && upright);
  EXPECT_EQ(std::pair(turned->width, turned->height), std::pair(960, 540));
  EXPECT_EQ(std::pair(upright->width, upright->height), std::pair(540, 960));
}

TEST(ScenarioRunnerTest, AShakeMovesTheAccelerometerForItsLengthThenRests) {
  ScenarioRig rig;
  // The resting value is set before the run, so that the last check can tell whether the shake put
  // it back.
  Engine::Input::SetAcceleration({0.0f, -1.0f, 0.0f});
  float strongest = 0.0f;
  class Meter : public Engine::Component {
   public:
    explicit Meter(float& strongest) : strongest_(strongest) {}

   protected:
    void OnUpdate() override {
      // The distance from the resting value is zero while the device is still, and keeping the
      // largest one makes a single strong frame enough.
      strongest_ =
          std::max(strongest_, (Engine::Input::Acceleration() - Engine::Vector3(0, -1, 0)).Magnitude());
    }

   private:
    float& strongest_;
  };
  rig.Scene().CreateObject("Meter").AddComponent<Meter>(strongest);
  // The shake starts at 1 s and lasts 1 s, so the check after it must run at 2.0 and not while the
  // shake goes on. That check passes at once, as its text is not in the log, and serves as a time
  // mark.
  ASSERT_EQ(
      rig.Run(
          R"({"settings": {"fps": 10}, "steps": [{"at": 1, "shake": 1}, {"expect_log": "x", "present": false}]})"),
      0)
      << rig.LogText();
  // Two shakes of half a second, then the next step.
  EXPECT_EQ(rig.StepTimes().at(2), "2.000") << rig.LogText();
  EXPECT_GT(strongest, 0.5f);
  // The comparison is exact: the earlier value has to be restored, not merely approached.
  EXPECT_EQ(Engine::Input::Acceleration(), Engine::Vector3(0, -1, 0));
}

TEST(ScenarioRunnerTest, AScreenshotIsThePaintedFrameInTheOutputFolder) {
  ScenarioRig rig;
  // The screenshot is the last step, so the run may not end before the frame is painted and
  // written. The "shots" folder is not made by the test and has to be created on the way.
  ASSERT_EQ(rig.Run(R"({"steps": [{"screenshot": "shots/first.png"}]})"), 0) << rig.LogText();
  // file_size throws when the file is missing, so this line covers both a missing picture and an
  // empty one.
  EXPECT_GT(std::filesystem::file_size(rig.Folder() / "shots" / "first.png"), 0u);
}

}  // namespace
}  // namespace Scenarios::Testing
