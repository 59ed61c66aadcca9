/*
 * Drives the on-screen permission question through a test scene and checks the callback and the
 * stored decision that result. A request leaves a pending question in the static Permissions and a
 * layer in the scene; a click, Escape or a direct answer settles it, and the matching callback
 * runs on a later step. Each callback appends a word of its own, so the tests see which one ran
 * and how often. Permissions and Preferences outlive a scene, so each test works in a temporary
 * folder and resets both.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "platform/dialogs/NativeDialog.h"
#include "platform/permissions/PermissionLayer.h"
#include "platform/permissions/PermissionLayerPresenter.h"
#include "platform/permissions/Permissions.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::KeyCode;
using Engine::SceneObject;
using Engine::Vector2;
using Platform::PermissionAnswer;
using Platform::Permissions;

const std::string kCamera = "android.permission.CAMERA";

// Asking the user with the default presenter, over a 1080 x 1920 screen with an event system.
class PermissionLayerTest : public PointerTesting::PointerFixture {
 protected:
  PermissionLayerTest() {
    // The process id keeps test processes that run side by side apart. The folder is emptied
    // first, in case an earlier process with the same id left one behind.
    folder_ = fs::temp_directory_path() / ("solvey-permission-layer-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    Engine::Preferences::SetDirectory(folder_);
    Permissions::Reset();
    // Must follow Reset, after which requests are granted without a question.
    Permissions::SetAskUser(true);
  }
  ~PermissionLayerTest() override {
    // Resets while Preferences still points at the test's folder, and only then lets go of the
    // folder and deletes it.
    Permissions::Reset();
    Engine::Preferences::SetDirectory({});
    fs::remove_all(folder_);
  }

  // The callbacks stand in the order granted, denied, denied for good. They hold `this`, so they
  // must not be called once the fixture has gone.
  void Request(const std::string& permission = kCamera) {
    Permissions::RequestUserPermission(
        permission, {[this](const std::string&) { answers_.push_back("granted"); },
                     [this](const std::string&) { answers_.push_back("denied"); },
                     [this](const std::string&) { answers_.push_back("deniedAndDontAskAgain"); }});
  }

  // One refusal, so that the next question offers "don't ask again".
  void RefuseOnce() {
    Request();
    ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Denied));
    // The step delivers the refusal's callback, so that clearing afterwards leaves the test an
    // empty record. Without it "denied" would turn up among the test's own answers.
    test_.Step();
    answers_.clear();
  }

  SceneObject* Find(const char* name) { return test_.Scene().FindObject(name); }

  void Click(const char* name) {
    SceneObject* object = Find(name);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on and fails
    // at its own checks.
    ASSERT_NE(object, nullptr) << name;
    Layout();
    const auto corners = RectOf(*object).GetWorldCorners();
    // Corners 0 and 2 are diagonally opposite, so their mean is the centre. The layout above has
    // to run first for the corners to be current.
    Tap({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  }

  std::string LabelOf(const char* name) {
    SceneObject* object = Find(name);
    if (!object) return "<none>";
    return object->GetComponentInChildren<Engine::Text>(Engine::Inactive::Exclude)->GetText();
  }

  fs::path folder_;
  std::vector<std::string> answers_;
};

TEST_F(PermissionLayerTest, AsksInTheSystemsWordsAndOffersDontAskAgainOnlyAfterARefusal) {
  Request();
  ASSERT_NE(Find("Permission Question"), nullptr);
  EXPECT_EQ(Find("Question")->GetComponent<Engine::Text>()->GetText(),
            "Allow Solvey to take pictures and record video?");
  EXPECT_EQ(LabelOf("Allow Button"), "Allow");
  EXPECT_EQ(LabelOf("Deny Button"), "Deny");
  EXPECT_EQ(LabelOf("Dont Ask Again Button"), "<none>");

  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Denied));
  EXPECT_EQ(Find("Permission Question"), nullptr) << "a headless answer takes the layer down";
  // Lets the refusal be delivered before the same permission is requested again.
  test_.Step();
  Request();
  EXPECT_EQ(LabelOf("Dont Ask Again Button"), "Don't ask again");
  // The first layer is really gone, not left beside the second one.
  EXPECT_EQ(test_.Scene().FindAll<Platform::PermissionLayer>().size(), 1u);
}

TEST_F(PermissionLayerTest, EveryButtonIsATouchTargetAtLeast) {
  // A refusal beforehand brings up the third button, so that its size is checked as well.
  RefuseOnce();
  Request();
  Layout();
  const auto buttons = test_.Scene().FindAll<Engine::Button>();
  ASSERT_EQ(buttons.size(), 3u);
  for (const Engine::Button* button : buttons) {
    const Vector2 size = RectOf(button->Owner()).Size();
    EXPECT_GE(size.x, Engine::Theme::Touch) << button->Owner().Name();
    EXPECT_GE(size.y, Engine::Theme::Touch) << button->Owner().Name();
  }
}

TEST(PermissionLayerTextTest, TheDeviceWordsComeFromThePermissionName) {
  struct Case {
    const char* permission;
    const char* text;
  };
  // Known names turn into a phrase. An unknown one is put into the sentence as it stands, and an
  // empty one leaves "Allow Solvey to ?".
  for (const Case& c :
       {Case{"android.permission.CAMERA", "Allow Solvey to take pictures and record video?"},
        Case{"android.permission.RECORD_AUDIO", "Allow Solvey to record audio?"},
        Case{"android.permission.BODY_SENSORS", "Allow Solvey to android.permission.BODY_SENSORS?"},
        Case{"", "Allow Solvey to ?"}}) {
    EXPECT_EQ(Platform::PermissionLayer::QuestionText(c.permission), c.text) << c.permission;
  }
}

// `refusedBefore` is needed for the "don't ask again" button, which a first question lacks.
// `delivered` is the word of the one callback that must run, and `authorized` the state
// afterwards.
struct ClickCase {
  const char* button;
  bool refusedBefore;
  const char* delivered;
  bool authorized;
};

class PermissionLayerClickTest : public PermissionLayerTest,
                                 public ::testing::WithParamInterface<ClickCase> {};

TEST_P(PermissionLayerClickTest, AButtonAnswersOnALaterFrameAndTakesTheLayerDown) {
  const ClickCase& c = GetParam();
  if (c.refusedBefore) RefuseOnce();
  Request();
  test_.Step();
  Click(c.button);
  // The click itself removes both the layer and the pending question; the callback follows on the
  // next step.
  EXPECT_EQ(Find("Permission Question"), nullptr);
  EXPECT_EQ(Permissions::PendingQuestion(), nullptr);
  test_.Step();
  EXPECT_EQ(answers_, std::vector<std::string>{c.delivered});
  EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kCamera), c.authorized);
}

INSTANTIATE_TEST_SUITE_P(Buttons, PermissionLayerClickTest,
                         ::testing::Values(ClickCase{"Allow Button", false, "granted", true},
                                           ClickCase{"Deny Button", false, "denied", false},
                                           ClickCase{"Allow Button", true, "granted", true},
                                           ClickCase{"Dont Ask Again Button", true, "deniedAndDontAskAgain",
                                                     false}),
                         [](const auto& info) {
                           // Test names must not contain blanks, so they are removed. The suffix
                           // keeps the two Allow cases apart, as "AllowButton" and
                           // "AllowButtonAfterARefusal"; equal names would be rejected.
                           std::string name = info.param.button;
                           std::erase(name, ' ');
                           return name + (info.param.refusedBefore ? "AfterARefusal" : "");
                         });

TEST_F(PermissionLayerTest, EscapeDeniesOnce) {
  Request();
  test_.Step();
  Engine::Input::SetKey(KeyCode::Escape, true);
  test_.Step();
  Engine::Input::SetKey(KeyCode::Escape, false);
  EXPECT_EQ(Find("Permission Question"), nullptr);
  // Escape is a plain refusal, not one for good. The second step would reveal a repeated callback.
  test_.Step(2);
  EXPECT_EQ(answers_, std::vector<std::string>{"denied"});
}

TEST_F(PermissionLayerTest, TheQuestionCoversTheAppAndItsDialogs) {
  // Three things lie on top of each other: an app button as large as the screen, a dialog over it,
  // and the question in front of both.
  SceneObject& under = Element("App Button", {0, 0, 1080, 1920});
  int appClicks = 0;
  under.AddComponent<Engine::Button>().OnClick().Add([&appClicks] { ++appClicks; });
  Platform::NativeDialog::Reset();
  std::vector<bool> dialogAnswers;
  Platform::NativeDialog::ShowSubmitDialog("Camera", "Needed", [&](bool a) { dialogAnswers.push_back(a); });
  Request();
  test_.Step();
  // Beside the question's panel, where the tap must reach neither the app nor the dialog.
  Tap({540, 100});
  Click("Allow Button");
  test_.Step();
  EXPECT_EQ(appClicks, 0);
  EXPECT_EQ(answers_, std::vector<std::string>{"granted"});
  EXPECT_TRUE(dialogAnswers.empty()) << "the dialog under the question took the click";
  EXPECT_NE(Platform::NativeDialog::Shown(), nullptr);
  // The fixture resets only Permissions, and the dialog's callback refers to a local vector, so
  // the dialog is dropped before the test returns.
  Platform::NativeDialog::Reset();
}

TEST_F(PermissionLayerTest, AChosenPresenterStandsOverTheDefaultUntilReset) {
  Permissions::Reset();
  // Choosing no presenter counts as a choice: turning asking on afterwards must not put the
  // default in its place. The question is then pending with nothing on screen.
  Permissions::SetPresenter(nullptr);
  Permissions::SetAskUser(true);
  Request();
  EXPECT_NE(Permissions::PendingQuestion(), nullptr);
  EXPECT_EQ(Find("Permission Question"), nullptr);

  // Reset forgets both the chosen presenter and the asking, so the next request shows nothing;
  // turning asking on again brings the default layer back.
  Permissions::Reset();
  Request();
  EXPECT_EQ(Find("Permission Question"), nullptr) << "not asking: granted without a question";
  Permissions::SetAskUser(true);
  Request();
  EXPECT_NE(Find("Permission Question"), nullptr);
}

TEST(PermissionLayerSceneTest, SceneDestroyedWhileAskingLeavesTheQuestionPending) {
  const fs::path folder =
      fs::temp_directory_path() / ("solvey-permission-scene-" + std::to_string(::getpid()));
  Engine::Preferences::SetDirectory(folder);
  Permissions::Reset();
  Permissions::SetPresenter(std::make_shared<Platform::PermissionLayerPresenter>());
  Permissions::SetAskUser(true);
  // Declared outside the inner scope, because the callback that refers to it runs only after the
  // first scene has gone.
  std::vector<std::string> answers;
  {
    Testing::TestScene first;
    Permissions::RequestUserPermission(
        kCamera, {[&answers](const std::string&) { answers.push_back("granted"); }, {}, {}});
    first.Step();
    ASSERT_NE(first.Scene().FindObject("Permission Question"), nullptr);
  }
  // Taking the scene down neither answers nor drops the question, unlike a NativeDialog dialog,
  // which is closed with its scene.
  ASSERT_NE(Permissions::PendingQuestion(), nullptr);
  Testing::TestScene second;
  // The question can still be answered without its old layer, and a step of the second scene
  // delivers the callback.
  EXPECT_TRUE(Permissions::AnswerPending(PermissionAnswer::Granted));
  second.Step();
  EXPECT_EQ(answers, std::vector<std::string>{"granted"});
  Permissions::Reset();
  Engine::Preferences::SetDirectory({});
  fs::remove_all(folder);
}

}  // namespace
