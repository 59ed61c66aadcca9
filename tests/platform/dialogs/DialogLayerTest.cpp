/*
 * Drives the on-screen dialogs through a test scene with simulated pointer and keyboard input. A
 * test shows a dialog through the static NativeDialog, finds the objects built for it by name,
 * clicks or presses Escape, and then steps the scene, because the callback is called on a later
 * step than the input. Callbacks append to one vector, so the tests check both the value and the
 * number of answers. NativeDialog's state outlives a scene, so it is reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Theme.h"
#include "platform/dialogs/DialogLayer.h"
#include "platform/dialogs/DialogLayerPresenter.h"
#include "platform/dialogs/NativeDialog.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace {

using Engine::KeyCode;
using Engine::SceneObject;
using Engine::Vector2;
using Platform::DialogKind;
using Platform::NativeDialog;

class DialogLayerTest : public PointerTesting::PointerFixture {
 protected:
  DialogLayerTest() {
    NativeDialog::Reset();
    // In this order the labels belong to the Decide, Cancel and Close buttons, which is what the
    // label test compares against.
    NativeDialog::SetLabels("Accept", "Read terms", "Settings");
  }
  ~DialogLayerTest() override { NativeDialog::Reset(); }

  // Both kinds record into the same vector, so with two dialogs queued its order is the order of
  // answering. The callback holds `this`; the destructor's body runs Reset while answers_ still
  // exists.
  void Show(DialogKind kind) {
    auto record = [this](bool answer) { answers_.push_back(answer); };
    if (kind == DialogKind::Select) {
      NativeDialog::ShowSelectDialog("Consent", "Please agree", record);
    } else {
      NativeDialog::ShowSubmitDialog("Camera", "Camera needed", record);
    }
  }

  SceneObject* Find(const char* name) { return test_.Scene().FindObject(name); }

  // Lays out first so that the corners are current. Corners 0 and 2 lie diagonally opposite, so
  // their mean is the centre: (100, 200) and (300, 260) give (200, 230).
  Vector2 CentreOf(SceneObject& object) {
    Layout();
    const auto corners = RectOf(object).GetWorldCorners();
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }

  std::string LabelOf(const char* buttonName) {
    SceneObject* button = Find(buttonName);
    if (!button) return "<none>";
    return button->GetComponentInChildren<Engine::Text>(Engine::Inactive::Exclude)->GetText();
  }

  // Holds the key down for exactly one step and releases it without another, so the caller can
  // look at the state in the frame of the key before stepping on.
  void PressEscape() {
    Engine::Input::SetKey(KeyCode::Escape, true);
    test_.Step();
    Engine::Input::SetKey(KeyCode::Escape, false);
  }

  std::vector<bool> answers_;
};

TEST_F(DialogLayerTest, LayerIsBuiltWhenShownWithTheTextsAndButtonsOfItsKind) {
  // Nothing is in the scene until a dialog is shown, and the layer is there right after Show,
  // without a step.
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  Show(DialogKind::Select);
  ASSERT_NE(Find("Native Dialog"), nullptr);
  EXPECT_EQ(Find("Title")->GetComponent<Engine::Text>()->GetText(), "Consent");
  EXPECT_EQ(Find("Message")->GetComponent<Engine::Text>()->GetText(), "Please agree");
  EXPECT_EQ(LabelOf("Decide Button"), "Accept");
  EXPECT_EQ(LabelOf("Cancel Button"), "Read terms");
  EXPECT_EQ(LabelOf("Close Button"), "<none>");

  // Answering removes the layer at once. The Submit dialog is shown before the next step, so its
  // labels are read only after one has run.
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  Show(DialogKind::Submit);
  test_.Step();
  EXPECT_EQ(LabelOf("Close Button"), "Settings");
  EXPECT_EQ(LabelOf("Decide Button"), "<none>");
  EXPECT_EQ(LabelOf("Cancel Button"), "<none>");
}

TEST_F(DialogLayerTest, EveryButtonIsATouchTargetAtLeast) {
  for (DialogKind kind : {DialogKind::Select, DialogKind::Submit}) {
    Show(kind);
    test_.Step();
    Layout();
    const auto buttons = test_.Scene().FindAll<Engine::Button>();
    ASSERT_EQ(buttons.size(), kind == DialogKind::Select ? 2u : 1u);
    for (const Engine::Button* button : buttons) {
      const Vector2 size = RectOf(button->Owner()).Size();
      EXPECT_GE(size.x, Engine::Theme::Touch) << button->Owner().Name();
      EXPECT_GE(size.y, Engine::Theme::Touch) << button->Owner().Name();
    }
    // Answering and stepping clears this kind's dialog, so the next round counts the buttons of a
    // single layer.
    ASSERT_TRUE(NativeDialog::AnswerShown(true));
    test_.Step();
  }
}

// One button to click: `kind` must be a kind that has this button, and `answer` is the value its
// callback must receive.
struct ClickCase {
  const char* name;
  DialogKind kind;
  const char* button;
  bool answer;
};

class DialogLayerClickTest : public DialogLayerTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DialogLayerClickTest, ButtonAnswersOnALaterFrameAndTakesTheLayerDown) {
  const ClickCase& c = GetParam();
  Show(c.kind);
  test_.Step();
  SceneObject* button = Find(c.button);
  ASSERT_NE(button, nullptr);
  const Vector2 centre = CentreOf(*button);
  Press(centre);
  Release(centre);
  // The click has already removed the layer here, while the callback still waits for the next
  // step.
  EXPECT_TRUE(answers_.empty()) << "answered in the frame of the click";
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  test_.Step();
  EXPECT_EQ(answers_, std::vector<bool>{c.answer});
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
}

// A Submit dialog's only button answers true, so false comes from Cancel or from Escape.
INSTANTIATE_TEST_SUITE_P(Buttons, DialogLayerClickTest,
                         ::testing::Values(ClickCase{"Decide", DialogKind::Select, "Decide Button", true},
                                           ClickCase{"Cancel", DialogKind::Select, "Cancel Button", false},
                                           ClickCase{"Close", DialogKind::Submit, "Close Button", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class DialogLayerEscapeTest : public DialogLayerTest, public ::testing::WithParamInterface<DialogKind> {};

TEST_P(DialogLayerEscapeTest, EscapeAnswersFalseOnce) {
  Show(GetParam());
  test_.Step();
  PressEscape();
  EXPECT_TRUE(answers_.empty()) << "answered in the frame of the key";
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  // Two steps, so that an answer delivered twice would show up as a second entry and fail the
  // comparison.
  test_.Step(2);
  EXPECT_EQ(answers_, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(Kinds, DialogLayerEscapeTest,
                         ::testing::Values(DialogKind::Select, DialogKind::Submit), [](const auto& info) {
                           return info.param == DialogKind::Select ? "Select" : "Submit";
                         });

TEST_F(DialogLayerTest, DialogIsModal) {
  // The app's button is as large as the screen, so a click that gets past the dialog is counted
  // wherever it lands.
  SceneObject& under = Element("App Button", {0, 0, 1080, 1920});
  int appClicks = 0;
  under.AddComponent<Engine::Button>().OnClick().Add([&appClicks] { ++appClicks; });
  Show(DialogKind::Submit);
  test_.Step();
  // Outside the panel, on the backdrop only.
  Press({540, 100});
  Release({540, 100});
  EXPECT_EQ(appClicks, 0);
  // A click on the backdrop neither reaches the app nor dismisses the dialog.
  EXPECT_NE(NativeDialog::Shown(), nullptr);

  const Vector2 close = CentreOf(*Find("Close Button"));
  Press(close);
  Release(close);
  test_.Step();
  EXPECT_EQ(appClicks, 0);
  EXPECT_EQ(answers_, std::vector<bool>{true});
  Press({540, 100});
  Release({540, 100});
  EXPECT_EQ(appClicks, 1) << "the app takes clicks again once the dialog is gone";
}

TEST_F(DialogLayerTest, HeadlessAnswerTakesTheLayerDownAndTheNextDialogGetsItsOwn) {
  Show(DialogKind::Select);
  // The second dialog has to wait: after the step the Decide button of the Select dialog is still
  // the one found.
  Show(DialogKind::Submit);
  test_.Step();
  ASSERT_NE(Find("Decide Button"), nullptr);
  ASSERT_TRUE(NativeDialog::AnswerShown(true));
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  // This step both delivers the first answer and brings up the waiting dialog, which Escape then
  // answers with false. The record goes from {true} to {true, false}.
  test_.Step();
  EXPECT_EQ(answers_, std::vector<bool>{true});
  EXPECT_EQ(test_.Scene().FindAll<Platform::DialogLayer>().size(), 1u);
  EXPECT_NE(Find("Close Button"), nullptr);
  PressEscape();
  test_.Step();
  EXPECT_EQ(answers_, (std::vector<bool>{true, false}));
  EXPECT_TRUE(test_.Scene().FindAll<Platform::DialogLayer>().empty());
}

TEST_F(DialogLayerTest, PresenterSwappedWhileShownMovesTheDialogWithoutAnsweringIt) {
  Show(DialogKind::Submit);
  // Without a presenter the layer goes, but the dialog stays the shown one. The next presenter
  // builds a layer for it straight away, before any step.
  NativeDialog::SetPresenter(nullptr);
  EXPECT_EQ(Find("Native Dialog"), nullptr);
  ASSERT_NE(NativeDialog::Shown(), nullptr);
  NativeDialog::SetPresenter(std::make_shared<Platform::DialogLayerPresenter>());
  ASSERT_NE(Find("Close Button"), nullptr);
  test_.Step();
  // The swap must not count as a refusal, even after a step that would have delivered one.
  EXPECT_TRUE(answers_.empty());
  const Vector2 close = CentreOf(*Find("Close Button"));
  Press(close);
  Release(close);
  test_.Step();
  EXPECT_EQ(answers_, std::vector<bool>{true});
}

// Stands outside the fixture because the scene has to be destroyed halfway through the test. The
// answers are declared before the scene, so the callbacks' reference stays valid after it has
// gone.
TEST(DialogLayerSceneTest, SceneDestroyedWithADialogShownAnswersNothing) {
  NativeDialog::Reset();
  auto log = std::make_shared<Engine::CaptureLogSink>();
  std::vector<bool> answers;
  {
    Testing::TestScene first;
    Engine::Log::AddSink(log);
    NativeDialog::ShowSubmitDialog("Camera", "Needed", [&answers](bool a) { answers.push_back(a); });
    NativeDialog::ShowSubmitDialog("Microphone", "Needed", [&answers](bool a) { answers.push_back(a); });
    first.Step();
    ASSERT_NE(first.Scene().FindObject("Native Dialog"), nullptr);
  }
  EXPECT_EQ(NativeDialog::Shown(), nullptr);
  // Of the two dialogs, "Camera" was on screen and "Microphone" was waiting, hence the count of 1.
  EXPECT_TRUE(log->Contains("NativeDialog: dialog \"Camera\" closed unanswered, 1 waiting dropped"));

  // A new scene with a few steps gives a leftover dialog or a late answer the chance to appear;
  // neither may.
  Testing::TestScene second;
  second.Step(2);
  EXPECT_FALSE(NativeDialog::AnswerShown(true));
  second.Step();
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(second.Scene().FindObject("Native Dialog"), nullptr);
  NativeDialog::Reset();
}

}  // namespace
