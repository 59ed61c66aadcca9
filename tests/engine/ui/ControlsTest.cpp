/*
 * Drives buttons, toggles, sliders and event triggers with simulated pointer input and checks the
 * state, the look and the notifications that result. Tests build elements through the pointer
 * fixture, lay them out, then tap, drag or scroll at points in the same coordinates as the element
 * rectangles. Listeners append to a journal or a list of values, so the order and number of calls
 * can be checked as well as the final state. Several tests clear that record after set-up, so it
 * holds just the calls of the step under test. Frame steps let fades finish and let per-frame
 * checks run.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace PointerTesting {
namespace {

using Engine::Rect;
using Engine::SceneObject;
using Journal = std::vector<std::string>;

class ControlsTest : public PointerFixture {};

// ---- Button ------------------------------------------------------------------------------------

struct ButtonCase {
  // Becomes the last part of the test's name through the generator lambda, so it must be unique in
  // its suite and hold only letters, digits and underscores.
  std::string name;
  // Runs before the layout and the tap. It gets the panel as well as the button, so a case can
  // block the button from above.
  std::function<void(SceneObject& panel, Engine::Button& button)> setUp;
  // Clicks expected from a single tap, so 1 or 0.
  int clicks;
};

class ButtonTest : public PointerFixture, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, ClicksOnlyWhenInteractable) {
  SceneObject& panel = Element("Panel", {0, 0, 1080, 1000}, false);
  auto& button = Element("Button", panel, {100, 100, 300, 100}).AddComponent<Engine::Button>();
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });
  GetParam().setUp(panel, button);
  Layout();
  // The middle of the button: 100 + 300 / 2 = 250 and 100 + 100 / 2 = 150. A missing click
  // therefore comes from the case's set-up and not from a tap that went wide.
  Tap({250, 150});
  EXPECT_EQ(clicks, GetParam().clicks);
}

// The first case changes nothing and shows that the tap does reach the button. The others block it
// in three separate places: its own flag, a group on its parent, and the component's enabled
// state.
INSTANTIATE_TEST_SUITE_P(
    Controls, ButtonTest,
    ::testing::Values(
        ButtonCase{"Interactable", [](SceneObject&, Engine::Button&) {}, 1},
        ButtonCase{"OwnFlagOff", [](SceneObject&, Engine::Button& b) { b.SetInteractable(false); }, 0},
        ButtonCase{"GroupAboveNotInteractable",
                   [](SceneObject& panel, Engine::Button&) {
                     panel.AddComponent<Engine::CanvasGroup>().SetInteractable(false);
                   },
                   0},
        ButtonCase{"ComponentDisabled", [](SceneObject&, Engine::Button& b) { b.SetEnabled(false); }, 0}),
    [](const auto& info) { return info.param.name; });

// Walks one button through highlighted, pressed, normal and disabled in a single run, so each tint
// has to fade from the one before it.
TEST_F(ControlsTest, ButtonTintFollowsItsStateWithoutTouchingTheGraphicsColour) {
  SceneObject& panel = Element("Panel", {0, 0, 1080, 1000}, false);
  auto& group = panel.AddComponent<Engine::CanvasGroup>();
  SceneObject& object = Element("Button", panel, {100, 100, 300, 100});
  auto& button = object.AddComponent<Engine::Button>();
  // The button's state shows in this Box's Tint(), while its own colour is a separate value. Red
  // is set here so that a state colour written into the wrong one would show at the end.
  Box& image = *object.GetComponent<Box>();
  const Engine::Color red{1, 0, 0, 1};
  image.SetColor(red);
  const Engine::ColorBlock colors = button.Colors();
  Layout();
  const int fadeFrames = 4;  // the default fade is 0.1 s, three frames of 1/30 s

  MoveTo({250, 150});
  // The colour comparisons are exact, so the fade must be over: four frames last 4/30 s, about
  // 0.133 s, against a fade of 0.1 s.
  test_.Step(fadeFrames);
  EXPECT_EQ(button.CurrentSelectionState(), Engine::Selectable::SelectionState::Highlighted);
  EXPECT_EQ(image.Tint(), colors.highlightedColor);

  Press({250, 150});
  test_.Step(fadeFrames);
  EXPECT_EQ(image.Tint(), colors.pressedColor);

  // Dragged off the button it no longer shows pressed.
  MoveTo({800, 800});
  // The pointer is still down here, but (800, 800) lies outside the button, which spans 100 to 400
  // across and 100 to 200 up.
  test_.Step(fadeFrames);
  EXPECT_EQ(image.Tint(), colors.normalColor);
  Release({800, 800});

  // A group above that stops interaction is noticed without any event.
  group.SetInteractable(false);
  // The group sends the button nothing, so frames have to pass before the new state shows and its
  // fade ends.
  test_.Step(fadeFrames);
  EXPECT_EQ(button.CurrentSelectionState(), Engine::Selectable::SelectionState::Disabled);
  EXPECT_EQ(image.Tint(), colors.disabledColor);
  EXPECT_EQ(image.GetColor(), red);

  // Disabling the component removes the tint at once: no frame is stepped before the check.
  button.SetEnabled(false);
  EXPECT_EQ(image.Tint(), Engine::Color::White);
}

// ---- Toggle and toggle group -------------------------------------------------------------------

class ToggleGroupTest : public PointerFixture {
 public:
  // Builds three toggles side by side, 300 units apart, each with a child box as its check mark.
  // They join the group while off, and none is on until a frame has run.
  ToggleGroupTest() {
    group = &canvas_->AddComponent<Engine::ToggleGroup>();
    for (int i = 0; i < 3; ++i) {
      const std::string name = "T" + std::to_string(i);
      SceneObject& object = Element(name, {100.0f + 300.0f * static_cast<float>(i), 100, 200, 200});
      auto& toggle = object.AddComponent<Engine::Toggle>();
      toggle.SetGraphic(&Element(name + "Check", object, {50, 50, 100, 100}).AddComponent<Box>());
      toggle.SetGroup(group);
      // The name is captured by value because it is local to one turn of the loop, while the
      // listener is called later from the tests.
      toggle.OnValueChanged().Add(
          [this, name](bool on) { journal_.push_back(name + (on ? ":On" : ":Off")); });
      toggles.push_back(&toggle);
    }
    Layout();
  }
  // The middle of toggle i: its left edge is 100 + 300 * i and it is 200 wide, so toggle 1 spans
  // 400 to 600 and is tapped at x = 500.
  static Vector2 Centre(int i) { return {200.0f + 300.0f * static_cast<float>(i), 200}; }
  std::vector<bool> States() const {
    std::vector<bool> states;
    for (const Engine::Toggle* t : toggles) states.push_back(t->IsOn());
    return states;
  }

  Engine::ToggleGroup* group = nullptr;
  // In creation order, so index i matches the name "T" + i, the point Centre(i) and position i in
  // States().
  std::vector<Engine::Toggle*> toggles;
};

TEST_F(ToggleGroupTest, KeepsExactlyOneToggleOn) {
  test_.Step();  // the group's first frame turns the first toggle on
  EXPECT_EQ(States(), (std::vector<bool>{true, false, false}));

  journal_.clear();
  Tap(Centre(1));
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  // The order matters: the toggle that loses its place reports before the one that takes it, so a
  // listener does not hear of two toggles on at once.
  EXPECT_EQ(journal_, (Journal{"T0:Off", "T1:On"}));
  // A toggle shows its state by enabling or disabling its graphic, so the check marks must follow
  // the switch too.
  EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
  EXPECT_TRUE(toggles[1]->GetGraphic()->Enabled());

  // The last toggle on cannot be clicked off, and nothing is announced.
  journal_.clear();
  Tap(Centre(1));
  EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(journal_.empty());

  // Once switching off is allowed, the same tap that was ignored above turns the last toggle off
  // and is reported.
  group->SetAllowSwitchOff(true);
  Tap(Centre(1));
  EXPECT_FALSE(group->AnyTogglesOn());
  EXPECT_EQ(journal_, (Journal{"T1:Off"}));
}

TEST_F(ToggleGroupTest, WithoutNotifySwitchesTheGroupSilently) {
  test_.Step();
  journal_.clear();
  // Silence has to cover the whole group: toggle 0 goes off as a side effect, and neither that
  // change nor toggle 2's own may reach the journal.
  toggles[2]->SetIsOnWithoutNotify(true);
  EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(group->ActiveToggles(), (std::vector<Engine::Toggle*>{toggles[2]}));
  EXPECT_TRUE(toggles[2]->GetGraphic()->Enabled());
  EXPECT_FALSE(toggles[0]->GetGraphic()->Enabled());
  EXPECT_TRUE(journal_.empty());

  // An ordinary set afterwards reports both changes again, which shows that the listeners were
  // still attached during the silent one.
  toggles[0]->SetIsOn(true);
  EXPECT_EQ(journal_, (Journal{"T2:Off", "T0:On"}));
}

// ---- Slider ------------------------------------------------------------------------------------

// An 800 x 800 slider at (100, 100) whose fill and handle areas cover it, so 25% of the track is
// 200 pixels from its start.
class SliderTest : public PointerFixture {
 public:
  // The listener is added after the fill and handle are assigned, so a test starts with an empty
  // list of values.
  SliderTest() {
    SceneObject& object = Element("Slider", {100, 100, 800, 800});
    slider = &object.AddComponent<Engine::Slider>();
    SceneObject& fillArea = Stretched("FillArea", object);
    fill = &RectOf(Element("Fill", fillArea, {0, 0, 0, 0}));
    SceneObject& handleArea = Stretched("HandleArea", object);
    handle = &RectOf(Element("Handle", handleArea, {0, 0, 40, 40}));
    handle->SetPivot({0.5f, 0.5f});
    // With a centred pivot and no offset, the handle's middle sits exactly on its anchor. Moving
    // the anchor is then enough to place it: at 0.25 its centre is at x = 100 + 0.25 * 800 = 300.
    handle->SetAnchoredPosition(Vector2::Zero);
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->OnValueChanged().Add([this](float v) { values.push_back(v); });
    Layout();
  }
  // Anchors reaching from corner to corner with a size of zero make the element as large as its
  // parent, so fractions of the area are fractions of the slider.
  SceneObject& Stretched(std::string name, SceneObject& parent) {
    SceneObject& object = Element(std::move(name), parent, {0, 0, 0, 0}, false);
    RectOf(object).SetAnchorMax(Vector2::One);
    return object;
  }

  Engine::Slider* slider = nullptr;
  Engine::RectTransform* fill = nullptr;
  Engine::RectTransform* handle = nullptr;
  std::vector<float> values;
};

struct DirectionCase {
  std::string name;
  Engine::SliderDirection direction;
  Vector2 click;
  // Measured from the end where the direction starts, so a click a quarter of the way from the
  // left gives 0.25 left to right and 0.75 right to left.
  float value;
  // The fill runs from the starting end to the value. Right to left at 0.75 it covers 0.25 to 1
  // across.
  Vector2 fillMin;
  Vector2 fillMax;
  // The handle's two anchors meet along the sliding axis, at the clicked place, and stay 0 to 1 on
  // the other axis.
  Vector2 handleMin;
  Vector2 handleMax;
};

class SliderDirectionTest : public SliderTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirectionTest, ClickOnTheTrackSetsTheValueAndDrivesFillAndHandle) {
  const DirectionCase& c = GetParam();
  slider->SetDirection(c.direction);
  Tap(c.click);
  EXPECT_FLOAT_EQ(slider->Value(), c.value);
  // One tap gives one notification, and setting the direction beforehand adds none.
  EXPECT_EQ(values, std::vector<float>{c.value});
  EXPECT_EQ(fill->AnchorMin(), c.fillMin);
  EXPECT_EQ(fill->AnchorMax(), c.fillMax);
  EXPECT_EQ(handle->AnchorMin(), c.handleMin);
  EXPECT_EQ(handle->AnchorMax(), c.handleMax);
}

INSTANTIATE_TEST_SUITE_P(Controls, SliderDirectionTest,
                         ::testing::Values(DirectionCase{"LeftToRight",
                                                         Engine::SliderDirection::LeftToRight,
                                                         {300, 500},
                                                         0.25f,
                                                         {0, 0},
                                                         {0.25f, 1},
                                                         {0.25f, 0},
                                                         {0.25f, 1}},
                                           DirectionCase{"RightToLeft",
                                                         Engine::SliderDirection::RightToLeft,
                                                         {300, 500},
                                                         0.75f,
                                                         {0.25f, 0},
                                                         {1, 1},
                                                         {0.25f, 0},
                                                         {0.25f, 1}},
                                           DirectionCase{"BottomToTop",
                                                         Engine::SliderDirection::BottomToTop,
                                                         {500, 300},
                                                         0.25f,
                                                         {0, 0},
                                                         {1, 0.25f},
                                                         {0, 0.25f},
                                                         {1, 0.25f}},
                                           DirectionCase{"TopToBottom",
                                                         Engine::SliderDirection::TopToBottom,
                                                         {500, 300},
                                                         0.75f,
                                                         {0, 0.25f},
                                                         {1, 1},
                                                         {0, 0.25f},
                                                         {1, 0.25f}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SliderTest, WholeNumbersRoundAndWithoutNotifyStaysSilent) {
  slider->SetMaxValue(10);
  slider->SetWholeNumbers(true);
  Tap({300, 500});  // 2.5 rounds to the even neighbour
  EXPECT_EQ(slider->Value(), 2.0f);
  Tap({316, 500});  // 2.7
  EXPECT_EQ(slider->Value(), 3.0f);
  EXPECT_EQ(values, (std::vector<float>{2.0f, 3.0f}));

  slider->SetValueWithoutNotify(4.2f);
  // 4.2 is rounded to 4 even on the silent path, and the handle still moves, to 4 / 10 = 0.4.
  EXPECT_EQ(slider->Value(), 4.0f);
  EXPECT_FLOAT_EQ(handle->AnchorMin().x, 0.4f);
  // 42 is held to the maximum of 10 and reported. The silent 4 is absent from the list below.
  slider->SetValue(42.0f);
  EXPECT_EQ(slider->Value(), 10.0f);
  EXPECT_EQ(values, (std::vector<float>{2.0f, 3.0f, 10.0f}));
}

TEST_F(SliderTest, DraggingTheHandleKeepsTheGripAndANonInteractableSliderIgnoresThePointer) {
  slider->SetValue(0.5f);
  Layout();
  // The handle is centred at x = 500; grabbing it 10 pixels right of its centre does not jump.
  Press({510, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
  MoveTo({530, 500});  // below the usual drag threshold: a slider follows at once
  // The 10 units between grip and centre are kept: (530 - 10 - 100) / 800 = 0.525. Ending at 610
  // gives (610 - 10 - 100) / 800 = 0.625.
  EXPECT_FLOAT_EQ(slider->Value(), 0.525f);
  MoveTo({610, 500});
  Release({610, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 0.625f);

  slider->SetInteractable(false);
  Tap({300, 500});
  EXPECT_FLOAT_EQ(slider->Value(), 0.625f);
}

struct WheelCase {
  std::string name;
  float minValue;
  float maxValue;
  bool wholeNumbers;
  float start;
  Vector2 wheel;
  float expected;
};

class SliderWheelTest : public SliderTest, public ::testing::WithParamInterface<WheelCase> {};

// The step follows the range: from -10 to 30 it is 40 / 20 = 2. With whole numbers the cases
// expect 1 per step instead, so 40 becomes 41 on a range of 100.
TEST_P(SliderWheelTest, EachStepMovesATwentiethOfTheRangeWithinItsEnds) {
  const WheelCase& c = GetParam();
  slider->SetMinValue(c.minValue);
  slider->SetMaxValue(c.maxValue);
  slider->SetWholeNumbers(c.wholeNumbers);
  slider->SetValueWithoutNotify(c.start);
  // Drops whatever the set-up calls reported, so the counts below belong to the wheel alone.
  values.clear();
  // The point is inside the slider but far from the expected values: a tap there would give 50 /
  // 800 of the range. The result must depend on the wheel and not on where the pointer is.
  Scroll({150, 850}, c.wheel);
  EXPECT_NEAR(slider->Value(), c.expected, 1e-5f);
  // Exact comparison works because both numbers are literals from the case. They are equal only
  // for the slider already at its top, where a turn that changes nothing must stay silent.
  if (c.expected == c.start) {
    EXPECT_TRUE(values.empty());
  } else {
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], c.expected, 1e-5f);
  }
  // The wheel of one frame is not felt again in the next.
  test_.Step();
  EXPECT_EQ(values.size(), c.expected == c.start ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Controls, SliderWheelTest,
                         ::testing::Values(WheelCase{"AwayRaises", 0, 1, false, 0.5f, {0, 1}, 0.55f},
                                           WheelCase{"TowardsLowers", 0, 1, false, 0.5f, {0, -2}, 0.4f},
                                           WheelCase{"WideRange", -10, 30, false, 0, {0, 1}, 2},
                                           WheelCase{"SidewaysTiltRaises", 0, 1, false, 0.5f, {1, 0}, 0.55f},
                                           WheelCase{"StopsAtTheTop", 0, 1, false, 0.9f, {0, 3}, 1},
                                           WheelCase{"StopsAtTheBottom", 2, 12, false, 3, {0, -3}, 2},
                                           WheelCase{"AtTheTopStaysSilent", 0, 1, false, 1, {0, 1}, 1},
                                           WheelCase{"WholeNumbersByOne", 0, 100, true, 40, {0, 1}, 41},
                                           WheelCase{"WholeNumbersDown", 0, 100, true, 40, {0, -3}, 37}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SliderTest, WheelReachesTheSliderFromItsHandleButNotFromElsewhereOrWhenNotInteractable) {
  slider->SetValue(0.5f);
  values.clear();
  Layout();
  // The handle, centred at (500, 500), is what the pointer hits; the slider above it takes the wheel.
  Scroll({500, 500}, {0, 1});
  // Makes sure the handle itself was hit. Otherwise the value could change without the wheel
  // having travelled up from child to slider.
  ASSERT_EQ(events_->PointerData().pointerCurrentRaycast.Get(), &handle->Owner());
  EXPECT_FLOAT_EQ(slider->Value(), 0.55f);

  SceneObject& beside = Element("Beside", {950, 100, 100, 100});
  Scroll({1000, 150}, {0, 1});
  // Proves the wheel went to another element to the right of the slider, whose edge is at 900. The
  // next scroll is aimed outside both.
  ASSERT_EQ(events_->PointerData().pointerCurrentRaycast.Get(), &beside);
  Scroll({50, 1500}, {0, 1});
  EXPECT_FLOAT_EQ(slider->Value(), 0.55f);

  slider->SetInteractable(false);
  Scroll({500, 500}, {0, 1});
  EXPECT_FLOAT_EQ(slider->Value(), 0.55f);
  // The one value is from the first scroll; the three later ones must not even report an unchanged
  // value.
  EXPECT_EQ(values.size(), 1u);
}

// ---- Event trigger -----------------------------------------------------------------------------

TEST_F(ControlsTest, EventTriggerRaisesItsEntriesAndCatchesDragsForItself) {
  SceneObject& list = Element("List", {0, 0, 1080, 1000});
  list.AddComponent<DragProbe>(journal_, "List");
  auto& trigger = Element("Item", list, {100, 100, 400, 400}).AddComponent<Engine::EventTrigger>();
  using Engine::EventTriggerType;
  const std::vector<std::pair<EventTriggerType, std::string>> entries = {
      {EventTriggerType::PointerDown, "Down"},
      {EventTriggerType::PointerUp, "Up"},
      {EventTriggerType::PointerClick, "Click"},
      {EventTriggerType::EndDrag, "EndDrag"}};
  for (const auto& [type, name] : entries) {
    // The label is copied into the listener, because the list of entries is local and the listener
    // needs a string of its own.
    trigger.Entry(type).Add([this, label = name](PointerEventData&) { journal_.push_back(label); });
  }
  Layout();

  Tap({300, 300});
  EXPECT_EQ(journal_, (Journal{"Down", "Up", "Click"}));
  journal_.clear();
  Drag({300, 300}, {300, 450});
  // The list above has a drag probe, yet none of its lines appear: by default the trigger keeps
  // even the drag events it has no entry for.
  EXPECT_EQ(journal_, (Journal{"Down", "Up", "EndDrag"}));

  // Told to pass them on, it hands the drags and wheel turns it has no entry for to the list, and
  // keeps its own entries; a drag is no click.
  trigger.SetPassesUnhandled(true);
  list.AddComponent<ScrollProbe>(journal_, "List");
  journal_.clear();
  Drag({300, 300}, {300, 450});
  Scroll({300, 300}, {0, 1});
  // There is no end of drag from the list, because the trigger has an entry for it and keeps that
  // event to itself.
  EXPECT_EQ(journal_, (Journal{"Down", "List:Potential", "List:Begin", "List:Drag", "List:Drag", "List:Drag",
                               "List:Drag", "Up", "EndDrag", "List:Scroll"}));
}

}  // namespace
}  // namespace PointerTesting
