/*
 * Checks how a pointer position is turned into the element it hits, and which handlers then hear
 * of presses, clicks, drags, scrolling, hover and focus. Tests build small hierarchies, lay them
 * out, feed in pointer input and compare a journal in which probes write "name:Event" entries in
 * order of arrival. Hit testing, clicking and the drag threshold run from tables, with one test
 * body per table. Direct calls to the raycaster and to event delivery check those steps apart from
 * simulated input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/SelectHandlers.h"
#include "engine/ui/UiRaycaster.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace PointerTesting {
namespace {

using Engine::Rect;
using Engine::SceneObject;
using Journal = std::vector<std::string>;

class EventSystemTest : public PointerFixture {};

// ---- Hit testing -------------------------------------------------------------------------------

struct HitCase {
  std::string name;
  // Receives the fixture to create elements and canvases on. It leaves the call to Layout to the
  // test, which makes it once the whole hierarchy exists.
  std::function<void(PointerFixture&)> build;
  Vector2 point;
  std::string expected;  // empty: nothing is hit
};

// The table is created on first use and lives until the program ends, so it does not depend on the
// order in which static objects are initialised.
const std::vector<HitCase>& HitCases() {
  static const std::vector<HitCase> cases = {
      {"HigherSortingOrderIsInFrontOfLaterCanvas",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         // Created later but with a lower order, so sorting order has to win over creation order.
         f.Element("Below", f.MakeCanvas("LowCanvas", -3), {0, 0, 500, 500});
       },
       {250, 250},
       "Back"},
      {"LaterCanvasOfHigherOrderIsInFront",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         f.Element("Above", f.MakeCanvas("HighCanvas", 2), {0, 0, 500, 500});
       },
       {250, 250},
       "Above"},
      {"EqualOrderLaterCanvasIsInFront",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         // With equal orders, the canvas created later decides the tie.
         f.Element("Later", f.MakeCanvas("SameCanvas", 0), {0, 0, 500, 500});
       },
       {250, 250},
       "Later"},
      {"LaterSiblingIsInFront",
       [](PointerFixture& f) {
         f.Element("First", {0, 0, 500, 500});
         // Spans 100 to 600 and First spans 0 to 500, so both contain the tested point.
         f.Element("Second", {100, 100, 500, 500});
       },
       {250, 250},
       "Second"},
      {"LaterSiblingCoversEarlierSiblingsChild",
       [](PointerFixture& f) {
         // Child lies deeper in the hierarchy than Second, yet a later sibling covers the whole
         // branch before it; depth alone does not bring an element forward.
         f.Element("Child", f.Element("First", {0, 0, 500, 500}), {0, 0, 300, 300});
         f.Element("Second", {100, 100, 500, 500});
       },
       {250, 250},
       "Second"},
      {"ChildIsInFrontOfParent",
       [](PointerFixture& f) {
         f.Element("Child", f.Element("Parent", {0, 0, 500, 500}), {100, 100, 200, 200});
       },
       {250, 250},
       "Child"},
      {"GroupNotBlockingLetsPointerThrough",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         SceneObject& panel = f.Element("Panel", {0, 0, 500, 500});
         // Set on the panel, this has to let the pointer through both the panel and the button
         // below it, or Back would not be reached.
         panel.AddComponent<Engine::CanvasGroup>().SetBlocksRaycasts(false);
         f.Element("Button", panel, {0, 0, 500, 500});
       },
       {250, 250},
       "Back"},
      {"MaskCutsOffOverflowingChild",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         SceneObject& clip = f.Element("Clip", {0, 0, 200, 200}, false);
         clip.AddComponent<Engine::RectMask>();
         // Reaches to 400 while the mask ends at 200. The point (300, 300) is inside this
         // rectangle but cut off, so the pointer falls through to Back.
         f.Element("Overflow", clip, {0, 0, 400, 400});
       },
       {300, 300},
       "Back"},
      {"MaskKeepsWhatIsInside",
       [](PointerFixture& f) {
         SceneObject& clip = f.Element("Clip", {0, 0, 200, 200}, false);
         clip.AddComponent<Engine::RectMask>();
         f.Element("Overflow", clip, {0, 0, 400, 400});
       },
       {100, 100},
       "Overflow"},
      // A 200 x 200 square turned by 45 degrees about its centre (540, 960) is a diamond reaching 141
      // pixels along the axes.
      {"TurnedElementCatchesInsideItsTurnedShape",
       [](PointerFixture& f) {
         SceneObject& diamond = f.Element("Diamond", {440, 860, 200, 200});
         PointerFixture::RectOf(diamond).SetPivot({0.5f, 0.5f});
         // The position names the pivot, which is now the middle of the square: 440 + 100 = 540
         // and 860 + 100 = 960. The tested point is 120 pixels to the right of it, outside the
         // unturned half width of 100 but inside the 141 that the diamond reaches.
         PointerFixture::RectOf(diamond).SetAnchoredPosition({540, 960});
         PointerFixture::RectOf(diamond).SetLocalEulerAngles({0, 0, 45});
       },
       {660, 960},
       "Diamond"},
      {"TurnedElementMissesItsUnturnedCorner",
       [](PointerFixture& f) {
         SceneObject& diamond = f.Element("Diamond", {440, 860, 200, 200});
         PointerFixture::RectOf(diamond).SetPivot({0.5f, 0.5f});
         // The tested point is 90 pixels from the centre on both axes. The unturned square would
         // contain it, but 90 + 90 = 180 exceeds the 141 allowed for the diamond.
         PointerFixture::RectOf(diamond).SetAnchoredPosition({540, 960});
         PointerFixture::RectOf(diamond).SetLocalEulerAngles({0, 0, 45});
       },
       {630, 1050},
       ""},
      {"TransparentGraphicStillCatches",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         // Being invisible does not make an element transparent to the pointer; that takes the
         // raycast flag used in the next case.
         f.Element("Invisible", {0, 0, 500, 500}).GetComponent<Box>()->SetColor(Engine::Color::Clear);
       },
       {250, 250},
       "Invisible"},
      {"NonTargetIsPassedBy",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         f.Element("Label", {0, 0, 500, 500}).GetComponent<Box>()->SetRaycastTarget(false);
       },
       {250, 250},
       "Back"},
      {"InactiveElementIsPassedBy",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
         f.Element("Hidden", {0, 0, 500, 500}).SetActive(false);
       },
       {250, 250},
       "Back"},
      {"OutsideEverything",
       [](PointerFixture& f) {
         f.Element("Back", {0, 0, 500, 500});
       },
       {700, 700},
       ""},
  };
  return cases;
}

class HitTest : public PointerFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitTest, FindsTheFrontMostElementThatCatchesThePointer) {
  GetParam().build(*this);
  Layout();
  Engine::Graphic* hit = Engine::UiRaycaster::Raycast(test_.Scene(), GetParam().point);
  // Hitting nothing gives a null graphic, which is mapped to the empty name that the table uses
  // for it.
  EXPECT_EQ(hit ? hit->Owner().Name() : "", GetParam().expected);

  // Sends the same point through the event system, whose answer has to agree with the direct
  // raycast.
  MoveTo(GetParam().point);
  EXPECT_EQ(events_->IsPointerOverGameObject(), !GetParam().expected.empty());
}

INSTANTIATE_TEST_SUITE_P(Raycast, HitTest, ::testing::ValuesIn(HitCases()),
                         [](const auto& info) { return info.param.name; });

// ---- Press, release and click ------------------------------------------------------------------

enum class Act { Press, Move, Release, TapBetweenFrames };

struct ClickCase {
  std::string name;
  // Carried out in order, each at its own point.
  std::vector<std::pair<Act, Vector2>> acts;
  Journal expected;
};

// A at (100, 100) and B at (400, 100), both 200 x 200 with press probes; A holds a plain child.
constexpr Vector2 kA{200, 200};
// The child spans 150 to 200 on both axes, since its offset of 50 is added to A's 100, so this
// point lies on it.
constexpr Vector2 kAChild{160, 160};
constexpr Vector2 kB{500, 200};
constexpr Vector2 kNowhere{900, 900};

// Up goes to the element that was pressed even when the release happens over B or over nothing;
// only Click depends on where the release lands. Releasing over A without having pressed it sends
// nothing at all.
const std::vector<ClickCase>& ClickCases() {
  static const std::vector<ClickCase> cases = {
      {"ReleaseOverPressedElementClicks",
       {{Act::Press, kA}, {Act::Release, kA}},
       {"A:Down", "A:Up", "A:Click"}},
      {"ReleaseOverAnotherElementDoesNotClick", {{Act::Press, kA}, {Act::Release, kB}}, {"A:Down", "A:Up"}},
      {"ReleaseOverNothingDoesNotClick", {{Act::Press, kA}, {Act::Release, kNowhere}}, {"A:Down", "A:Up"}},
      {"LeavingAndComingBackStillClicks",
       {{Act::Press, kA}, {Act::Move, kB}, {Act::Move, kA}, {Act::Release, kA}},
       {"A:Down", "A:Up", "A:Click"}},
      {"PressOnChildGoesToNearestHandlerAbove",
       {{Act::Press, kAChild}, {Act::Release, kAChild}},
       {"A:Down", "A:Up", "A:Click"}},
      {"TapBetweenTwoFramesClicks", {{Act::TapBetweenFrames, kA}}, {"A:Down", "A:Up", "A:Click"}},
      {"PressingNothingSendsNothing", {{Act::Press, kNowhere}, {Act::Release, kA}}, {}},
  };
  return cases;
}

class ClickTest : public PointerFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickTest, ClicksOnlyWhenReleasedOverThePressedElement) {
  SceneObject& a = Element("A", {100, 100, 200, 200});
  a.AddComponent<PressProbe>(journal_, "A");
  // Has no handlers of its own, so a press on it has to climb to A.
  Element("AChild", a, {50, 50, 50, 50});
  Element("B", {400, 100, 200, 200}).AddComponent<PressProbe>(journal_, "B");
  Layout();

  for (const auto& [act, point] : GetParam().acts) {
    switch (act) {
      case Act::Press:
        Press(point);
        break;
      case Act::Move:
        MoveTo(point);
        break;
      case Act::Release:
        Release(point);
        break;
      case Act::TapBetweenFrames:
        // Both button changes happen before a single frame is stepped. By then the button is up
        // again, so looking only at its current state would miss the tap.
        Engine::Input::SetPointerPosition(point);
        Engine::Input::SetPointerPressed(true);
        Engine::Input::SetPointerPressed(false);
        test_.Step();
        break;
    }
  }
  EXPECT_EQ(journal_, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Pointer, ClickTest, ::testing::ValuesIn(ClickCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(EventSystemTest, QuickSecondTapCountsAsDoubleClickAndASlowOneDoesNot) {
  auto& probe = Element("A", {100, 100, 200, 200}).AddComponent<PressProbe>(journal_, "A");
  Layout();
  Tap(kA);
  EXPECT_EQ(probe.lastClickCount, 1);
  Tap(kA);
  EXPECT_EQ(probe.lastClickCount, 2);
  // After the pause the count starts again at 1 instead of going on to 3.
  test_.Step(15);  // half a second
  Tap(kA);
  EXPECT_EQ(probe.lastClickCount, 1);
}

// ---- Dragging ----------------------------------------------------------------------------------

struct ThresholdCase {
  std::string name;
  // Pixels per inch; 0 is used for an unknown density.
  float dpi;
  float distance;
  bool drags;
};

class DragThresholdTest : public PointerFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, DragStartsPastTheThresholdAndThenThereIsNoClick) {
  Engine::Screen::SetDpi(GetParam().dpi);
  SceneObject& item = Element("Item", {100, 100, 400, 400});
  item.AddComponent<PressProbe>(journal_, "I");
  item.AddComponent<DragProbe>(journal_, "I");
  Layout();

  Press({200, 200});
  MoveTo({200 + GetParam().distance, 200});
  Release({200 + GetParam().distance, 200});

  // The single move past the threshold yields both Begin and the first Drag. The item handles
  // press and drag itself, so its Up waits for the release, and Click is left out although the
  // pointer is still over the item.
  const Journal dragged = {"I:Down", "I:Potential", "I:Begin", "I:Drag", "I:Up", "I:End"};
  // Potential is sent with the press, before it is known whether a drag will follow.
  const Journal tapped = {"I:Down", "I:Potential", "I:Up", "I:Click"};
  EXPECT_EQ(journal_, GetParam().drags ? dragged : tapped);
}

// Reaching the threshold exactly is enough: 10 drags and 9 does not. A density of 320 doubles it
// to 20 pixels, but 96 does not lower it; in proportion it would be 6, and a move of 9 would
// already drag.
INSTANTIATE_TEST_SUITE_P(Pointer, DragThresholdTest,
                         ::testing::Values(ThresholdCase{"UnknownDensityShortOfTen", 0, 9, false},
                                           ThresholdCase{"UnknownDensityTen", 0, 10, true},
                                           ThresholdCase{"DesktopDensityKeepsTenPixels", 96, 9, false},
                                           ThresholdCase{"DoubleDensityShortOfTwenty", 320, 19, false},
                                           ThresholdCase{"DoubleDensityTwenty", 320, 20, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(EventSystemTest, DragFollowsEveryMoveAndEndsOnRelease) {
  SceneObject& item = Element("Item", {100, 100, 400, 400});
  item.AddComponent<DragProbe>(journal_, "I");
  Layout();

  Press({200, 200});
  MoveTo({205, 200});  // below the threshold
  // Now 30 pixels from the press, so this move brings Begin and the first Drag. The later move to
  // 260 brings the second.
  MoveTo({230, 200});
  MoveTo({230, 200});  // no movement, no drag event
  MoveTo({260, 200});
  Release({260, 200});
  EXPECT_EQ(journal_, (Journal{"I:Potential", "I:Begin", "I:Drag", "I:Drag", "I:End"}));
}

// ---- Passing events up the hierarchy -----------------------------------------------------------

TEST_F(EventSystemTest, DragAndScrollOnNestedItemReachTheNearestAncestorThatHandlesThem) {
  SceneObject& list = Element("List", {100, 100, 600, 600});
  list.AddComponent<DragProbe>(journal_, "List");
  auto& scroll = list.AddComponent<ScrollProbe>(journal_, "List");
  SceneObject& row = Element("Row", list, {0, 0, 600, 100}, false);
  // The item covers (100, 100) to (700, 200) on screen. It handles presses but neither drags nor
  // scrolling, and the row between it and the list handles nothing.
  Element("Item", row, {0, 0, 600, 100}).AddComponent<PressProbe>(journal_, "Item");
  Layout();

  // Two moves of 100 pixels, hence two Drag entries. Press and drag belong to different objects
  // here, so Item gets its Up when the drag begins and not at the release.
  Drag({300, 150}, {300, 350}, 2);
  // The item takes the press; once the drag begins it is let go of, so it does not click.
  EXPECT_EQ(journal_, (Journal{"Item:Down", "List:Potential", "List:Begin", "Item:Up", "List:Drag",
                               "List:Drag", "List:End"}));

  journal_.clear();
  // Passes over Item and Row and reaches the list with the delta unchanged.
  Scroll({300, 150}, {0, -1});
  EXPECT_EQ(journal_, (Journal{"List:Scroll"}));
  EXPECT_EQ(scroll.lastDelta, Vector2(0, -1));
}

TEST_F(EventSystemTest, HierarchyDeliverySkipsDisabledHandlersAndReturnsTheObjectThatTookIt) {
  SceneObject& root = Element("Root", {0, 0, 500, 500});
  root.AddComponent<ScrollProbe>(journal_, "Root");
  SceneObject& middle = Element("Middle", root, {0, 0, 500, 500});
  // Disabled, so delivery has to go past it to Root even though it is the nearer handler.
  middle.AddComponent<ScrollProbe>(journal_, "Middle").SetEnabled(false);
  SceneObject& leaf = Element("Leaf", middle, {0, 0, 500, 500});
  leaf.AddComponent<PressProbe>(journal_, "Leaf");

  PointerEventData data;
  // Events are delivered straight to objects here, with no hit testing, so the test needs no
  // layout.
  EXPECT_EQ(Engine::ExecuteEvents::ExecuteHierarchy<Engine::IScrollHandler>(&leaf, data), &root);
  // Only looks up which object would handle the event without calling it, so no click appears in
  // the journal. With no handler on the way up, as in the drag case below, the result is null.
  EXPECT_EQ(Engine::ExecuteEvents::GetEventHandler<Engine::IPointerClickHandler>(&leaf), &leaf);
  EXPECT_EQ(Engine::ExecuteEvents::GetEventHandler<Engine::IDragHandler>(&leaf), nullptr);
  // Execute addresses this one object and does not climb. Its only scroll handler is disabled, so
  // the result is false and Root is not called a second time.
  EXPECT_FALSE(Engine::ExecuteEvents::Execute<Engine::IScrollHandler>(&middle, data));
  EXPECT_EQ(journal_, (Journal{"Root:Scroll"}));
}

class ThrowingHandler : public Engine::Component, public Engine::IPointerClickHandler {
 public:
  void OnPointerClick(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersOnTheObjectStillRun) {
  SceneObject& button = Element("Button", {100, 100, 200, 200});
  // Added before the probe, so an exception that broke off delivery would cost the probe its
  // click.
  button.AddComponent<ThrowingHandler>();
  button.AddComponent<PressProbe>(journal_, "B");
  Layout();
  Tap(kA);
  EXPECT_EQ(journal_, (Journal{"B:Down", "B:Up", "B:Click"}));
  // The log must hold exactly one exception line, giving the exception's type and its message.
  EXPECT_EQ(test_.Log().Lines(Engine::LogLevel::Exception),
            std::vector<std::string>{"std::runtime_error: handler failed"});
}

// ---- Hover -------------------------------------------------------------------------------------

TEST_F(EventSystemTest, EnterAndExitFollowTheHoveredElementAndItsAncestors) {
  SceneObject& panel = Element("Panel", {0, 0, 800, 800});
  panel.AddComponent<HoverProbe>(journal_, "Panel");
  SceneObject& a = Element("A", panel, {0, 0, 300, 300});
  a.AddComponent<HoverProbe>(journal_, "A");
  Element("A1", a, {0, 0, 100, 100}).AddComponent<HoverProbe>(journal_, "A1");
  Element("B", panel, {400, 0, 300, 300}).AddComponent<HoverProbe>(journal_, "B");
  Layout();

  // Lies inside A1, A and Panel. Enter is sent from the innermost element outwards.
  MoveTo({50, 50});
  EXPECT_EQ(journal_, (Journal{"A1:Enter", "A:Enter", "Panel:Enter"}));
  journal_.clear();
  // Still over A1, so nobody is entered or left.
  MoveTo({60, 60});
  EXPECT_TRUE(journal_.empty());
  // Panel contains both A and B and so gets neither Exit nor Enter; only the branch below the
  // common ancestor changes.
  MoveTo({500, 50});
  EXPECT_EQ(journal_, (Journal{"A1:Exit", "A:Exit", "B:Enter"}));
  journal_.clear();
  // Outside the panel as well, so now it is left too, after B.
  MoveTo({1000, 1000});
  EXPECT_EQ(journal_, (Journal{"B:Exit", "Panel:Exit"}));
  EXPECT_FALSE(events_->IsPointerOverGameObject());
}

// ---- Focus -------------------------------------------------------------------------------------

class FocusProbe : public Probe, public Engine::ISelectHandler, public Engine::IDeselectHandler {
 public:
  using Probe::Probe;
  // Note puts the probe's name in front, giving entries such as "Field:Select".
  void OnSelect(PointerEventData&) override { Note("Select"); }
  void OnDeselect(PointerEventData&) override { Note("Deselect"); }
};

TEST_F(EventSystemTest, FocusStaysOnPressesInsideTheFocusedElementAndLeavesOnPressesElsewhere) {
  SceneObject& field = Element("Field", {100, 100, 400, 100});
  field.AddComponent<FocusProbe>(journal_, "Field");
  // Has no focus handler, so a press on it counts as a press on the field that contains it.
  Element("Text", field, {10, 10, 200, 80});
  Element("Other", {100, 500, 400, 100});
  Layout();

  EXPECT_EQ(Engine::EventSystem::Current(), events_);
  // Selecting from code already sends Select, before any pointer input.
  events_->SetSelectedGameObject(&field);
  Tap({150, 150});  // on the field's text
  EXPECT_EQ(events_->CurrentSelectedGameObject(), &field);
  // Hits Other, which does not handle selection: the focus is cleared rather than handed over.
  Tap({300, 550});
  EXPECT_EQ(events_->CurrentSelectedGameObject(), nullptr);
  // A single Select shows that the tap inside the field did not deselect and select it again.
  EXPECT_EQ(journal_, (Journal{"Field:Select", "Field:Deselect"}));
}

}  // namespace
}  // namespace PointerTesting
