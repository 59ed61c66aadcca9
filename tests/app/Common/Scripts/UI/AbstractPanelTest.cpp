/*
 * Checks how a UI panel moves between its hidden, shown and delayed states, and how a by-name
 * panel manager and an Android back button component work with such panels. TestPanel writes its
 * events and overrides into a journal, so tests can compare both what happened and in which order.
 * Time advances through TestScene::Step in frames of 0.25 s, so a delay of 1 s takes four steps.
 * Panel flags are set after the component is added but before the first Step, because the panel's
 * first frame applies them. Table-driven tests build a new scene for each row, so pending timers
 * cannot leak into the next one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/support/TestScene.h"

namespace {

using Vantori::Common::UI::AbstractPanel;
using State = AbstractPanel::State;

// Writes what the panel does into a journal, in order.
class TestPanel : public AbstractPanel {
 public:
  // The first frame adds an UpdateContent entry of its own, so tests that compare the whole
  // sequence clear the journal after that frame.
  std::vector<std::string> journal;
  int contentUpdates = 0;

  TestPanel() {
    // The entry records whether the object was active at the moment of the event. A Show() that
    // raised the event before activating the object would leave "OnShow(inactive)" and fail the
    // comparisons.
    OnShow().Add([this] { journal.push_back(Owner().ActiveSelf() ? "OnShow(active)" : "OnShow(inactive)"); });
    OnBeforeHide().Add([this] { journal.push_back("OnBeforeHide"); });
  }
  void UpdateContent() override {
    ++contentUpdates;
    journal.push_back("UpdateContent");
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(journal.begin(), journal.end(), entry));
  }

 protected:
  // Journalling the debug hooks pins their place in the order: after UpdateContent and before
  // OnShow when showing, after OnBeforeHide and before OnHide when hiding.
  void OnShowDebugOverride() override { journal.push_back("ShowDebug"); }
  void OnHideDebugOverride() override { journal.push_back("HideDebug"); }
};

class AbstractPanelTest : public testing::Test {
 protected:
  // Returns before any frame has run, so the state is still None. The test must call Step() for
  // the two flags to take effect.
  TestPanel& MakePanel(bool startsHidden, bool deactivateOnHide, const std::string& name = "panel") {
    auto& panel = test.Create(name).AddComponent<TestPanel>();
    panel.SetStartsHidden(startsHidden);
    panel.SetDeactivateOnHide(deactivateOnHide);
    return panel;
  }

  Testing::TestScene test{0.25};
};

enum class Action { Show, Hide, ShowDelayed, HideDelayed, Disable };

// One row: a panel in `from` must be in `to` right after `action`, with no frame in between.
struct Transition {
  State from;
  Action action;
  State to;
};

// Brings a panel that keeps its object active when hidden into `state`.
void Bring(Testing::TestScene& test, TestPanel& panel, State state) {
  // None is the state before the first frame, so it can only be had by not stepping at all.
  if (state == State::None) return;
  // The first frame is enough to reach Hidden, because the caller leaves the panel at its default
  // of starting hidden.
  test.Step();
  if (state == State::Hidden) return;
  panel.Show();
  if (state == State::HiddenToShownDelayed) {
    // ShowDelayed() leaves a shown panel as it is, so the panel has to be hidden again before the
    // delayed show can be pending.
    panel.Hide();
    panel.ShowDelayed(10.0f);
  } else if (state == State::ShownToHiddenDelayed) {
    panel.HideDelayed(10.0f);
  }
}

TEST(AbstractPanelCases, FollowsTheTransitionTable) {
  // Show, Hide and Disable give the same result from each of the five states, even before the
  // first frame. The delayed actions change nothing when the panel is already in the target state
  // or on its way there: Shown stays Shown after ShowDelayed. From the opposite pending state they
  // reverse the direction.
  const Transition table[] = {
      {State::None, Action::Show, State::Shown},
      {State::Hidden, Action::Show, State::Shown},
      {State::Shown, Action::Show, State::Shown},
      {State::HiddenToShownDelayed, Action::Show, State::Shown},
      {State::ShownToHiddenDelayed, Action::Show, State::Shown},
      {State::None, Action::Hide, State::Hidden},
      {State::Hidden, Action::Hide, State::Hidden},
      {State::Shown, Action::Hide, State::Hidden},
      {State::HiddenToShownDelayed, Action::Hide, State::Hidden},
      {State::ShownToHiddenDelayed, Action::Hide, State::Hidden},
      {State::None, Action::Disable, State::Hidden},
      {State::Hidden, Action::Disable, State::Hidden},
      {State::Shown, Action::Disable, State::Hidden},
      {State::HiddenToShownDelayed, Action::Disable, State::Hidden},
      {State::ShownToHiddenDelayed, Action::Disable, State::Hidden},
      {State::None, Action::ShowDelayed, State::HiddenToShownDelayed},
      {State::Hidden, Action::ShowDelayed, State::HiddenToShownDelayed},
      {State::ShownToHiddenDelayed, Action::ShowDelayed, State::HiddenToShownDelayed},
      {State::Shown, Action::ShowDelayed, State::Shown},
      {State::HiddenToShownDelayed, Action::ShowDelayed, State::HiddenToShownDelayed},
      {State::None, Action::HideDelayed, State::ShownToHiddenDelayed},
      {State::Shown, Action::HideDelayed, State::ShownToHiddenDelayed},
      {State::HiddenToShownDelayed, Action::HideDelayed, State::ShownToHiddenDelayed},
      {State::Hidden, Action::HideDelayed, State::Hidden},
      {State::ShownToHiddenDelayed, Action::HideDelayed, State::ShownToHiddenDelayed},
  };
  for (const Transition& row : table) {
    SCOPED_TRACE(testing::Message() << EnumName(row.from) << " action " << static_cast<int>(row.action));
    Testing::TestScene scene{0.25};
    auto& panel = scene.Create("panel").AddComponent<TestPanel>();
    // A hidden panel then keeps its object active, so the Disable action is a real change from
    // active to inactive in each starting state.
    panel.SetDeactivateOnHide(false);
    Bring(scene, panel, row.from);
    // Guards the setup: if Bring() misses the starting state, the result of the action would mean
    // nothing, so the test stops here.
    ASSERT_EQ(panel.CurrentState(), row.from);
    switch (row.action) {
      case Action::Show:
        panel.Show();
        break;
      case Action::Hide:
        panel.Hide();
        break;
      // No frame follows the action, so the delay never runs out and the state read below is the
      // pending one.
      case Action::ShowDelayed:
        panel.ShowDelayed(1.0f);
        break;
      case Action::HideDelayed:
        panel.HideDelayed(1.0f);
        break;
      case Action::Disable:
        panel.Owner().SetActive(false);
        break;
    }
    EXPECT_EQ(panel.CurrentState(), row.to);
  }
}

struct FirstFrameCase {
  bool startsHidden;
  bool deactivateOnHide;
  bool activatedLater;  // inactive when the scene loads, first activated by Show()
  bool active;
  State state;
};

// The eight rows are all combinations of the three flags. The object ends up inactive only when
// the panel both starts hidden and deactivates on hide, and the final state follows startsHidden
// alone. This holds even after an early Show(): the first frame then takes a panel that starts
// hidden from Shown back to Hidden, without raising OnBeforeHide.
TEST(AbstractPanelCases, FirstFrameSetsActivationAndStateWithoutEvents) {
  const FirstFrameCase cases[] = {
      {true, true, false, false, State::Hidden}, {true, false, false, true, State::Hidden},
      {false, true, false, true, State::Shown},  {false, false, false, true, State::Shown},
      {true, true, true, false, State::Hidden},  {true, false, true, true, State::Hidden},
      {false, true, true, true, State::Shown},   {false, false, true, true, State::Shown},
  };
  for (const FirstFrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "startsHidden " << c.startsHidden << " deactivateOnHide "
                                    << c.deactivateOnHide << " activatedLater " << c.activatedLater);
    Testing::TestScene scene{0.25};
    Engine::SceneObject& object = scene.Create("panel");
    object.SetActive(!c.activatedLater);
    auto& panel = object.AddComponent<TestPanel>();
    panel.SetStartsHidden(c.startsHidden);
    panel.SetDeactivateOnHide(c.deactivateOnHide);
    EXPECT_EQ(panel.CurrentState(), State::None);
    int expectedShows = 0;
    if (c.activatedLater) {
      // Frames that pass while the object is inactive do not count as the panel's first frame, so
      // the state stays None.
      scene.Step(3);
      EXPECT_EQ(panel.CurrentState(), State::None);
      panel.Show();
      EXPECT_EQ(panel.CurrentState(), State::Shown);
      expectedShows = 1;
    }
    scene.Step();
    EXPECT_EQ(object.ActiveSelf(), c.active);
    EXPECT_EQ(panel.CurrentState(), c.state);
    // The first frame updates the content once by itself, and an early Show() adds one more: 1 for
    // a panel active from the start, 2 for one activated later.
    EXPECT_EQ(panel.contentUpdates, expectedShows + 1);
    EXPECT_EQ(panel.Count("OnShow(active)"), expectedShows);
    EXPECT_EQ(panel.Count("OnBeforeHide"), 0);
  }
}

// Reads the panel's state in its own first frame, which ordinary components run after the panel's.
class StateReader : public Engine::Component {
 public:
  State seen = State::None;

 protected:
  void OnFirstFrame() override { seen = GetComponent<AbstractPanel>()->CurrentState(); }
};

// The reader is added before the panel, so running in order of addition would let it see None.
// Seeing Hidden proves that the panel's first frame comes first regardless of that order.
TEST_F(AbstractPanelTest, RunsBeforeOrdinaryComponents) {
  Engine::SceneObject& object = test.Create("panel");
  auto& reader = object.AddComponent<StateReader>();
  auto& panel = object.AddComponent<TestPanel>();
  // Without this the panel would deactivate the object in its first frame, and the reader sits on
  // the same object.
  panel.SetDeactivateOnHide(false);
  test.Step();
  EXPECT_EQ(reader.seen, State::Hidden);
}

// A second Show() is not swallowed: it refreshes the content and raises OnShow again, so handlers
// must cope with repeated calls.
TEST_F(AbstractPanelTest, ShowActivatesFirstAndRepeatsOnAShownPanel) {
  TestPanel& panel = MakePanel(true, true);
  test.Step();
  panel.journal.clear();
  panel.Show();
  panel.Show();
  EXPECT_EQ(panel.journal, (std::vector<std::string>{"UpdateContent", "ShowDebug", "OnShow(active)",
                                                     "UpdateContent", "ShowDebug", "OnShow(active)"}));
  EXPECT_TRUE(panel.IsShown());
}

// What the OnHide handler does with the continuation it receives: there is no handler, it stores
// the continuation for later, or it calls it before returning.
enum class Subscriber { None, Keeps, CallsAtOnce };

struct HideCase {
  bool active;
  bool deactivateOnHide;
  Subscriber subscriber;
  bool eventsRaised;
  bool activeAfterHide;
};

TEST(AbstractPanelCases, HideWaitsForTheContinuationOnlyWhenSomeoneListens) {
  // With a handler that keeps the continuation, the object stays active until the continuation is
  // called; without a handler Hide() finishes by itself. On an inactive object no events are
  // raised, and the active flag is set to the opposite of deactivateOnHide, so the last two rows
  // end with the object active again.
  const HideCase cases[] = {
      {true, true, Subscriber::None, true, false},        {true, false, Subscriber::None, true, true},
      {true, true, Subscriber::Keeps, true, true},        {true, false, Subscriber::Keeps, true, true},
      {true, true, Subscriber::CallsAtOnce, true, false}, {false, true, Subscriber::Keeps, false, false},
      {false, false, Subscriber::Keeps, false, true},     {false, false, Subscriber::None, false, true},
  };
  for (const HideCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "active " << c.active << " deactivateOnHide " << c.deactivateOnHide
                                    << " subscriber " << static_cast<int>(c.subscriber));
    Testing::TestScene scene{0.25};
    auto& panel = scene.Create("panel").AddComponent<TestPanel>();
    panel.SetStartsHidden(false);
    panel.SetDeactivateOnHide(c.deactivateOnHide);
    scene.Step();
    std::function<void()> continuation;
    if (c.subscriber != Subscriber::None) {
      panel.OnHide().Add([&, c](std::function<void()> done) {
        panel.journal.push_back("OnHide");
        continuation = done;
        if (c.subscriber == Subscriber::CallsAtOnce) done();
      });
    }
    // Deactivating a shown panel already moves it to Hidden, so in the inactive rows Hide() meets
    // a panel that has nothing left to announce.
    panel.Owner().SetActive(c.active);
    panel.journal.clear();
    panel.Hide();
    EXPECT_TRUE(panel.IsHidden());
    EXPECT_EQ(panel.Owner().ActiveSelf(), c.activeAfterHide);
    const auto expected = !c.eventsRaised ? std::vector<std::string>{}
                          : c.subscriber == Subscriber::None
                              ? std::vector<std::string>{"OnBeforeHide", "HideDebug"}
                              : std::vector<std::string>{"OnBeforeHide", "HideDebug", "OnHide"};
    EXPECT_EQ(panel.journal, expected);
    // Empty when there is no handler, and also in the inactive rows, where OnHide is not raised.
    if (continuation) {
      continuation();
      // A repeated call must change nothing; in the CallsAtOnce row this is already the third.
      continuation();
      EXPECT_EQ(panel.Owner().ActiveSelf(), !c.deactivateOnHide);
      EXPECT_TRUE(panel.IsHidden());
    }
  }
}

// The hide is due after five frames (1.25 / 0.25). Show() comes after two, and eight more frames
// go well past the due time, so a timer left running would have hidden the panel.
TEST_F(AbstractPanelTest, AHideDelayedIsCancelledByShow) {
  TestPanel& panel = MakePanel(false, true);
  test.Step();
  panel.HideDelayed(1.25f);
  EXPECT_TRUE(panel.IsHiddenOrWillBeHidden());
  test.Step(2);
  panel.Show();
  test.Step(8);
  EXPECT_TRUE(panel.IsShown());
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  EXPECT_EQ(panel.Count("OnBeforeHide"), 0);
}

// The delay counts down although the object is inactive. The shows are due after six frames and
// two frames; the second one wins, and the eight further frames pass the due time of the first. A
// count of 1 shows that it was dropped and did not repeat the show.
TEST_F(AbstractPanelTest, AShowDelayedRunsOnAnInactivePanelAndTheFirstPendingShowCancelsTheRest) {
  TestPanel& panel = MakePanel(true, true);
  test.Step();
  ASSERT_FALSE(panel.Owner().ActiveSelf());
  panel.ShowDelayed(1.5f);
  panel.ShowDelayed(0.5f);
  EXPECT_TRUE(panel.IsShownOrWillbeShown());
  EXPECT_FALSE(panel.IsShown());
  test.Step();
  EXPECT_FALSE(panel.IsShown());
  test.Step();
  EXPECT_TRUE(panel.IsShown());
  EXPECT_TRUE(panel.Owner().ActiveSelf());
  EXPECT_FALSE(panel.IsInvoking("Show"));
  test.Step(8);
  EXPECT_EQ(panel.Count("OnShow(active)"), 1);
}

// The panel was never up, yet it reports ShownToHiddenDelayed while the hide is pending. Two
// seconds of frames cover both due times, so the missing OnShow means the show timer is gone.
TEST_F(AbstractPanelTest, AHideDelayedCancelsAPendingShow) {
  TestPanel& panel = MakePanel(true, true);
  test.Step();
  panel.ShowDelayed(1.0f);
  panel.HideDelayed(0.5f);
  EXPECT_EQ(panel.CurrentState(), State::ShownToHiddenDelayed);
  test.Step(8);
  EXPECT_TRUE(panel.IsHidden());
  EXPECT_EQ(panel.Count("OnShow(active)"), 0);
}

enum class Interrupt { None, Show, Hide };

// The hide is due after four frames. The interruption comes after two, the check after the third
// is still before the due time, and five more frames pass it. Show() cancels the hide, while
// Hide() carries it out early.
TEST(AbstractPanelCases, ShowForDurationHidesAfterTheDurationUnlessInterrupted) {
  const std::pair<Interrupt, bool> cases[] = {
      {Interrupt::None, false}, {Interrupt::Show, true}, {Interrupt::Hide, false}};
  for (const auto& [interrupt, shownAtEnd] : cases) {
    SCOPED_TRACE(static_cast<int>(interrupt));
    Testing::TestScene scene{0.25};
    auto& panel = scene.Create("panel").AddComponent<TestPanel>();
    scene.Step();
    panel.ShowForDuration(1.0f);
    // Up at once, and already on its way out.
    EXPECT_TRUE(panel.Owner().ActiveSelf());
    EXPECT_EQ(panel.Count("OnShow(active)"), 1);
    EXPECT_EQ(panel.CurrentState(), State::ShownToHiddenDelayed);
    scene.Step(2);
    if (interrupt == Interrupt::Show) panel.Show();
    if (interrupt == Interrupt::Hide) panel.Hide();
    scene.Step();
    EXPECT_EQ(panel.Owner().ActiveSelf(), interrupt != Interrupt::Hide);
    scene.Step(5);
    EXPECT_EQ(panel.IsShown(), shownAtEnd);
    EXPECT_EQ(panel.IsHidden(), !shownAtEnd);
    EXPECT_EQ(panel.Owner().ActiveSelf(), shownAtEnd);
    // After an early Hide() the count must stay at 1: the timer must not hide the panel a second
    // time.
    EXPECT_EQ(panel.Count("OnBeforeHide"), shownAtEnd ? 0 : 1);
  }
}

TEST_F(AbstractPanelTest, SetInteractableTouchesOnlyTheGroupsFlag) {
  TestPanel& panel = MakePanel(false, true);
  test.Step();
  panel.SetInteractable(false);  // no group yet: nothing happens
  auto& group = panel.Owner().AddComponent<Engine::CanvasGroup>();
  // A value other than full opacity, so that a SetInteractable() that also rewrote the alpha would
  // be noticed.
  group.SetAlpha(0.5f);
  panel.SetInteractable(false);
  EXPECT_FALSE(group.Interactable());
  EXPECT_EQ(group.Alpha(), 0.5f);
  EXPECT_TRUE(group.BlocksRaycasts());
  panel.SetInteractable(true);
  EXPECT_TRUE(group.Interactable());
  EXPECT_TRUE(test.Log().Entries().empty());
}

class UiManagerTest : public testing::Test {
 protected:
  TestPanel& Panel(const std::string& name, Engine::SceneObject* parent) {
    return test.Create(name, parent).AddComponent<TestPanel>();
  }

  Testing::TestScene test{0.25};
  // Declared after `test`, because members are initialised in order of declaration and this one is
  // created from the scene.
  Engine::SceneObject& root = test.Create("UI");
};

// The lookup key is the name of the object that holds the panel. Registration happens when the
// manager is added: it includes the manager's own object and panels under an inactive parent, but
// not panels created afterwards.
TEST_F(UiManagerTest, RegistersEveryPanelBelowItByNameOnce) {
  TestPanel& own = root.AddComponent<TestPanel>();
  // The root holds the other panels, so it has to stay active when its own panel becomes hidden in
  // the first frame.
  own.SetDeactivateOnHide(false);
  TestPanel& main = Panel("Main Panel", &root);
  Engine::SceneObject& group = test.Create("group", &root);
  TestPanel& nested = Panel("Nested Panel", &group);
  group.SetActive(false);
  Panel("Outside Panel", nullptr);
  auto& manager = root.AddComponent<Vantori::Common::UI::UiManager>();
  Panel("Late Panel", &root);

  EXPECT_EQ(manager.GetPanel("UI"), &own);
  EXPECT_EQ(manager.GetPanel("Main Panel"), &main);
  EXPECT_EQ(manager.GetPanel("Nested Panel"), &nested);
  EXPECT_EQ(manager.GetPanel("Outside Panel"), nullptr);
  EXPECT_EQ(manager.GetPanel("Late Panel"), nullptr);

  // Its own flag decides, whatever the parents.
  EXPECT_TRUE(manager.IsPanelActiveSelf("Nested Panel"));
  EXPECT_FALSE(manager.IsPanelActiveSelf("Unknown"));
  manager.ShowPanel("Unknown");
  manager.HidePanel("Unknown");

  test.Step();
  manager.ShowPanel("Main Panel");
  EXPECT_TRUE(main.IsShown());
  manager.HidePanel("Main Panel");
  EXPECT_TRUE(main.IsHidden());
  EXPECT_FALSE(manager.IsPanelActiveSelf("Main Panel"));

  // A destroyed panel must read as an unknown one: lookup gives null, and showing it by name does
  // nothing and logs nothing.
  Engine::DestroyImmediate(main.Owner());
  EXPECT_EQ(manager.GetPanel("Main Panel"), nullptr);
  EXPECT_FALSE(manager.IsPanelActiveSelf("Main Panel"));
  manager.ShowPanel("Main Panel");
  EXPECT_TRUE(test.Log().Entries().empty());
}

// Panels are met in the order A, B, A, C. The first A and B are kept, the second A logs one error
// and stops the search, and C is therefore unknown.
TEST_F(UiManagerTest, ADuplicateNameIsAnErrorThatEndsTheRegistration) {
  TestPanel& first = Panel("A", &root);
  Panel("B", &root);
  Panel("A", &root);
  Panel("C", &root);
  auto& manager = root.AddComponent<Vantori::Common::UI::UiManager>();
  EXPECT_EQ(manager.GetPanel("A"), &first);
  EXPECT_NE(manager.GetPanel("B"), nullptr);
  EXPECT_EQ(manager.GetPanel("C"), nullptr);
  const auto errors = test.Log().Lines(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("'A'"), std::string::npos);
}

struct BackButtonCase {
  Engine::RuntimePlatform platform;
  Engine::KeyCode key;
  bool active;
  int raised;
};

TEST(AndroidBackButtonBehaviourTest, RaisesOncePerEscapePressOnAndroidOnly) {
  const BackButtonCase cases[] = {
      {Engine::RuntimePlatform::Android, Engine::KeyCode::Escape, true, 2},
      {Engine::RuntimePlatform::Android, Engine::KeyCode::Space, true, 0},
      {Engine::RuntimePlatform::Android, Engine::KeyCode::Escape, false, 0},
      {Engine::RuntimePlatform::LinuxPlayer, Engine::KeyCode::Escape, true, 0},
      {Engine::RuntimePlatform::IPhonePlayer, Engine::KeyCode::Escape, true, 0},
  };
  for (const BackButtonCase& c : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(c.platform) << " key " << static_cast<int>(c.key)
                                    << " active " << c.active);
    Testing::TestScene scene{0.25};
    Engine::Application::SetPlatform(c.platform);
    Engine::SceneObject& object = scene.Create("panel");
    // The panel starts hidden, and an object deactivated by it would raise nothing, as in the
    // third row.
    object.AddComponent<TestPanel>().SetDeactivateOnHide(false);
    auto& back = object.AddComponent<Vantori::Common::UI::AndroidBackButtonBehaviour>();
    int raised = 0;
    back.OnBackButtonPressed().Add([&] { ++raised; });
    object.SetActive(c.active);
    // Two presses of three frames each must give 2, not 6. The frame with the key released
    // separates them, so that the second one counts as a new press.
    for (int press = 0; press < 2; ++press) {
      Engine::Input::SetKey(c.key, true);
      scene.Step(3);  // held for three frames
      Engine::Input::SetKey(c.key, false);
      scene.Step();
    }
    EXPECT_EQ(raised, c.raised);
    // Input and platform are set through static calls and outlive the scene, so they are reset
    // before the next row.
    Engine::Input::Reset();
    Engine::Application::Reset();
  }
}

}  // namespace
