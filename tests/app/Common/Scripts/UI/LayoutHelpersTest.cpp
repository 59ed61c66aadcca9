/*
 * Tests small layout and interface helpers against a real scene: anchoring to the safe area,
 * fitting to content, filling a turned parent, passing drags up the hierarchy, attaching to named
 * anchors and a few rectangle, child and string utilities. Most tests build rectangles under one
 * shared canvas, add the helper, step a frame or force a layout pass, and compare the resulting
 * anchors, offsets and sizes. The screen is global state, so the fixture sets a known size and
 * resets it afterwards. Where a helper should act once or stay silent, the tests also change the
 * input again or read the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/ConstraintActiveState.h"
#include "app/Common/Scripts/UI/AttachToUIAnchor.h"
#include "app/Common/Scripts/UI/Extensions/RectTransformExtension.h"
#include "app/Common/Scripts/UI/Extensions/RectTransformExtensions.h"
#include "app/Common/Scripts/UI/Extensions/TransformExtensions.h"
#include "app/Common/Scripts/UI/SafeArea.h"
#include "app/Common/Scripts/UI/Utils/EnhancedContentSizeFitter.h"
#include "app/Common/Scripts/UI/Utils/RotatedNodeFillParent.h"
#include "app/Common/Scripts/UI/Utils/UiScrollRectEventBubbling.h"
#include "app/Common/Scripts/Utils/StringExtensions.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::RectTransform;
using Engine::SceneObject;
using Engine::Vector2;

// Compares each axis with a tolerance of 0.0001, as anchors and sizes come from float division;
// the label tells table rows apart.
void ExpectNear(Vector2 actual, Vector2 expected, const std::string& label) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << label << " x";
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << label << " y";
}

class LayoutHelpersTest : public testing::Test {
 protected:
  LayoutHelpersTest() { Engine::Screen::SetSize(1080, 1920); }
  ~LayoutHelpersTest() override { Engine::Screen::Reset(); }

  // Creates the canvas on first use and returns the same one later in the test, so elements share
  // it. Tests that need no canvas do not get one.
  SceneObject& Canvas() {
    if (!canvas_) {
      canvas_ = &test.Create("canvas");
      canvas_->AddComponent<RectTransform>();
      canvas_->AddComponent<Engine::Canvas>();
    }
    return *canvas_;
  }

  // A null parent puts the element at the top of the scene. The component is live on return, so a
  // helper added later sees the size set here.
  RectTransform& Element(const std::string& name, SceneObject* parent, Vector2 size = {100, 100}) {
    RectTransform& rect = test.Create(name, parent).AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
  }

  Testing::TestScene test;
  SceneObject* canvas_ = nullptr;
};

TEST_F(LayoutHelpersTest, SafeAreaAnchorsTheElementOnceToTheSafePartOfTheScreen) {
  Engine::Screen::SetSize(1080, 2400);
  // Set before the component is added, because the component reads it at that moment. The safe
  // part runs from y 100 to 2300 of 2400, giving anchors 100 / 2400 = 0.041667 and 2300 / 2400 =
  // 0.958333.
  Engine::Screen::SetSafeArea({0, 100, 1080, 2200});
  RectTransform& rect = Element("safe", &Canvas());
  auto& safeArea = rect.Owner().AddComponent<Common::Scripts::UI::SafeArea>();

  ExpectNear(rect.AnchorMin(), {0, 0.041667f}, "min anchor");
  ExpectNear(rect.AnchorMax(), {1, 0.958333f}, "max anchor");
  EXPECT_EQ(safeArea.GetSafeArea(), Engine::Rect(0, 100, 1080, 2200));

  // The whole screen becomes safe, which would move the lower anchor to 0 if the component
  // followed it. It is expected to keep the first value.
  Engine::Screen::SetSafeArea({0, 0, 1080, 2400});
  test.Step();
  ExpectNear(rect.AnchorMin(), {0, 0.041667f}, "min anchor after a change");
}

TEST_F(LayoutHelpersTest, EnhancedFitterClampsTheContentSize) {
  struct Case {
    float minWidth, maxWidth;
    float minHeight, maxHeight;
    Vector2 content;
    Vector2 expected;
  } cases[] = {
      {0, 500, 0, 500, {620, 80}, {500, 80}},    {0, 500, 0, 500, {0, 0}, {0, 0}},
      {0, 500, 100, 500, {300, 40}, {300, 100}}, {0, 500, 0, 50, {300, 80}, {300, 50}},
      {600, 500, 0, 500, {550, 10}, {600, 10}},  // a minimum above the maximum wins
      {600, 500, 0, 500, {700, 10}, {600, 10}},
  };
  Canvas();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // A new element per row, so no size or anchor carries over from the previous one.
    RectTransform& rect = Element("label" + std::to_string(i), &Canvas());
    // Stretched anchors at the start: the fitted size must survive their move to the centre.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    // Supplies the preferred size that the fitter reads, taking the place of real content such as
    // text.
    auto& element = rect.Owner().AddComponent<Engine::LayoutElement>();
    element.SetPreferredWidth(c.content.x);
    element.SetPreferredHeight(c.content.y);
    auto& fitter = rect.Owner().AddComponent<Common::Scripts::UI::Utils::EnhancedContentSizeFitter>();
    fitter.minWidth = c.minWidth;
    fitter.maxWidth = c.maxWidth;
    fitter.minHeight = c.minHeight;
    fitter.maxHeight = c.maxHeight;
    // Both axes must use the preferred size, or the limits would not be applied to the content
    // given above.
    fitter.SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter.SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
    // Runs the layout now instead of waiting for a frame. In the first row the content of 620 by
    // 80 becomes 500 by 80.
    Engine::Canvas::ForceUpdateCanvases();

    const std::string label = "case " + std::to_string(i);
    ExpectNear(rect.Size(), c.expected, label + " size");
    ExpectNear(rect.AnchorMin(), {0.5f, 0.5f}, label + " min anchor");
    ExpectNear(rect.AnchorMax(), {0.5f, 0.5f}, label + " max anchor");
  }
}

// Under a parent turned by a quarter, the node takes a rectangle with width and height swapped
// around the parent's centre. For a parent of 1000 by 500 that is 500 by 1000: 500 / 1000 gives an
// x span of 0.5, from 0.25 to 0.75, and 1000 / 500 gives a y span of 2, from -0.5 to 1.5. Other
// angles get the plain full stretch. The angle 450 counts as 90.
TEST_F(LayoutHelpersTest, TurnedParentGetsATurnedFillAtQuarterTurnsOnly) {
  struct Case {
    float parentAngle;
    Vector2 anchorMin;
    Vector2 anchorMax;
  } cases[] = {
      {90, {0.25f, -0.5f}, {0.75f, 1.5f}},  {45, {0, 0}, {1, 1}},
      {-90, {0.25f, -0.5f}, {0.75f, 1.5f}}, {180, {0, 0}, {1, 1}},
      {450, {0.25f, -0.5f}, {0.75f, 1.5f}}, {0, {0, 0}, {1, 1}},
  };
  RectTransform& parent = Element("parent", &Canvas(), {1000, 500});
  RectTransform& node = Element("node", &parent.Owner(), {10, 10});
  // An offset and a size of 10 by 10 that the component must clear as soon as it is added.
  node.SetAnchoredPosition({7, 7});
  node.Owner().AddComponent<Common::Scripts::UI::Utils::RotatedNodeFillParent>();
  ExpectNear(node.Size(), {1000, 500}, "on creation");
  ExpectNear(node.AnchoredPosition(), {0, 0}, "on creation");

  // Rows alternate between turned and plain results, so each one needs a real refit and cannot
  // pass on the anchors left by the row before.
  for (const Case& c : cases) {
    // Settle first, so that only the turn itself can start the refit.
    test.Step();
    parent.SetLocalEulerAngles({0, 0, c.parentAngle});
    test.Step();
    const std::string label = "angle " + std::to_string(c.parentAngle);
    ExpectNear(node.AnchorMin(), c.anchorMin, label + " min anchor");
    ExpectNear(node.AnchorMax(), c.anchorMax, label + " max anchor");
    ExpectNear(node.OffsetMin(), {0, 0}, label + " lower offset");
    ExpectNear(node.OffsetMax(), {0, 0}, label + " upper offset");
  }
  // The last row left the parent at 0 degrees, so it is turned again before the size is checked.
  parent.SetLocalEulerAngles({0, 0, 90});
  test.Step();
  ExpectNear(node.Size(), {500, 1000}, "turned size");

  // A new parent shape reaches the node through its own change of size.
  parent.SetSizeDelta({800, 400});
  test.Step();
  test.Step();
  ExpectNear(node.Size(), {400, 800}, "after the parent changed");
}

TEST_F(LayoutHelpersTest, TrimNewlinesRemovesOnlyOuterLineBreaks) {
  namespace Strings = Common::Scripts::Utils::StringExtensions;
  // Carriage returns and line feeds are removed in any mix, and the first other character ends the
  // trimming. A space counts as such a character, so the second row stays whole although it has
  // line breaks near both ends.
  struct Case {
    std::string text;
    std::string start;
    std::string end;
    std::string both;
  } cases[] = {
      {"\r\n\nTwo\n  lines \r\n\n", "Two\n  lines \r\n\n", "\r\n\nTwo\n  lines ", "Two\n  lines "},
      {" \nspace first\n ", " \nspace first\n ", " \nspace first\n ", " \nspace first\n "},
      {"\n\r\n", "", "", ""},
      {"", "", "", ""},
      {"plain", "plain", "plain", "plain"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Strings::TrimNewlinesStart(c.text), c.start) << c.text;
    EXPECT_EQ(Strings::TrimNewlinesEnd(c.text), c.end) << c.text;
    EXPECT_EQ(Strings::TrimNewlines(c.text), c.both) << c.text;
  }
}

// Stands in for a scroll view: counts the events that reach it.
class DragSink : public Engine::Component,
                 public Engine::IBeginDragHandler,
                 public Engine::IDragHandler,
                 public Engine::IEndDragHandler,
                 public Engine::IScrollHandler {
 public:
  // Each callback appends its own word, so the list shows both which events arrived and in what
  // order.
  void OnBeginDrag(Engine::PointerEventData&) override { events.push_back("begin"); }
  void OnDrag(Engine::PointerEventData&) override { events.push_back("drag"); }
  void OnEndDrag(Engine::PointerEventData&) override { events.push_back("end"); }
  void OnScroll(Engine::PointerEventData&) override { events.push_back("scroll"); }
  std::vector<std::string> events;
};

class BubblingTest : public LayoutHelpersTest {
 protected:
  BubblingTest() {
    // The sink sits two levels above the item, with a content object between them that handles
    // nothing. Events have to pass over that object to reach it.
    SceneObject& view = test.Create("view");
    sink = &view.AddComponent<DragSink>();
    SceneObject& content = test.Create("content", &view);
    item = &test.Create("item", &content);
    trigger = &item->AddComponent<Engine::EventTrigger>();
    bubbling = &item->AddComponent<Common::Scripts::UI::Utils::UiScrollRectEventBubbling>();
  }

  template <class Handler>
  void Send() {
    // Delivers the event to the item alone; what the sink receives was forwarded by the component
    // under test.
    Engine::ExecuteEvents::Execute<Handler>(item, data);
  }

  Engine::PointerEventData data;
  DragSink* sink = nullptr;
  SceneObject* item = nullptr;
  Engine::EventTrigger* trigger = nullptr;
  Common::Scripts::UI::Utils::UiScrollRectEventBubbling* bubbling = nullptr;
};

// The two switches work independently: forwarding can be off while the trigger is still held off,
// and the other way round.
TEST_F(BubblingTest, DragPassesUpAndHoldsTheTriggerOffUntilItEnds) {
  struct Case {
    bool bubbleUp;
    bool disableTrigger;
    std::vector<std::string> forwarded;
    bool triggerEnabledWhileDragging;
  } cases[] = {
      {true, true, {"scroll", "begin", "drag", "end"}, false},
      {false, true, {}, false},
      {true, false, {"scroll", "begin", "drag", "end"}, true},
  };
  for (const Case& c : cases) {
    // The same component serves all rows, so the record is cleared here, and each row must end
    // with the drag over and the trigger enabled.
    sink->events.clear();
    bubbling->IsBubbleUpActive = c.bubbleUp;
    bubbling->DisableEventTriggerWhileDragging = c.disableTrigger;
    // Sent before the drag starts, which shows that scrolling is forwarded without one.
    Send<Engine::IScrollHandler>();
    Send<Engine::IBeginDragHandler>();
    // Dragging is tracked even in the row where nothing is forwarded.
    EXPECT_TRUE(bubbling->Dragging());
    EXPECT_EQ(trigger->Enabled(), c.triggerEnabledWhileDragging);
    Send<Engine::IDragHandler>();
    Send<Engine::IEndDragHandler>();
    EXPECT_FALSE(bubbling->Dragging());
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_EQ(sink->events, c.forwarded);
  }
}

TEST_F(BubblingTest, DragEndingAfterDisableLeavesTheTriggerEnabled) {
  Send<Engine::IBeginDragHandler>();
  // No switch is set in this test, so this also relies on the trigger being held off by default.
  ASSERT_FALSE(trigger->Enabled());
  // Deactivating the item in mid-drag may mean that no end event arrives, so the component must
  // give the trigger back at this point.
  item->SetActive(false);
  EXPECT_TRUE(trigger->Enabled());
  EXPECT_FALSE(bubbling->Dragging());

  item->SetActive(true);
  // The late end event meets a drag that is already over and must leave the trigger enabled.
  Send<Engine::IEndDragHandler>();
  EXPECT_TRUE(trigger->Enabled());
  EXPECT_EQ(bubbling->EventTrigger(), trigger);
}

TEST_F(LayoutHelpersTest, AttachToAnchorFindsNamedRectanglesEvenInactiveOnes) {
  test.Create("Anchor");  // a plain object is no interface anchor
  SceneObject& holder = test.Create("holder");
  // Makes the real anchor inactive in the hierarchy; a search limited to active objects would miss
  // it.
  holder.SetActive(false);
  RectTransform& anchor = Element("Anchor", &holder);
  RectTransform& start = Element("start", &Canvas());

  RectTransform& piece = Element("piece", &start.Owner());
  // Distinct local values, to show that attaching keeps the placement relative to the new parent.
  piece.SetAnchoredPosition({12, 34});
  piece.SetLocalEulerAngles({0, 0, 30});
  piece.SetLocalScale({2, 2, 1});
  // Kept inactive while the component is added, so that the anchor name is in place before
  // activation triggers the attachment.
  piece.Owner().SetActive(false);
  auto& attach = piece.Owner().AddComponent<Common::Scripts::UI::AttachToUIAnchor>();
  attach.SetAnchorName("Anchor");
  piece.Owner().SetActive(true);

  EXPECT_EQ(piece.Owner().Parent(), &anchor.Owner());
  ExpectNear(piece.AnchoredPosition(), {12, 34}, "local position");
  EXPECT_NEAR(piece.LocalEulerAngles().z, 30, 1e-3f);
  EXPECT_EQ(piece.LocalScale(), Engine::Vector3(2, 2, 1));

  // An unknown name detaches the piece to the top of the scene instead of leaving it under the old
  // anchor, and it does so without a log entry.
  attach.AttachToAnchhor("No Such Anchor");
  EXPECT_EQ(piece.Owner().Parent(), nullptr);
  EXPECT_TRUE(test.Log().Entries().empty());
}

// Destroys a sibling while being destroyed, as a component tearing down its own set of objects might.
class TakesSiblingAlong : public Engine::Component {
 public:
  Engine::Ref<SceneObject> sibling;

 protected:
  void OnDestroy() override {
    // The reference yields null once the sibling is destroyed, so the sibling is not destroyed
    // twice.
    if (SceneObject* s = sibling.Get()) Engine::DestroyImmediate(*s);
  }
};

TEST_F(LayoutHelpersTest, RemoveAllChildrenImmediateRemovesEveryChildAtOnce) {
  SceneObject& list = test.Create("list");
  std::vector<Engine::Ref<SceneObject>> children;
  // References are kept instead of raw pointers because they can still be tested after the objects
  // are gone.
  for (int i = 0; i < 4; ++i) children.emplace_back(test.Create("child" + std::to_string(i), &list));
  test.Create("grandchild", children[0].Get());
  // Destroying the first child also takes the second, so the list shrinks by two in one step. A
  // loop relying on a count or on pointers taken beforehand would reach a child that no longer
  // exists.
  children[0]->AddComponent<TakesSiblingAlong>().sibling = children[1];

  Common::Scripts::UI::TransformExtensions::RemoveAllChildrenImmediate(list.GetTransform());
  EXPECT_EQ(list.ChildCount(), 0);
  for (const auto& child : children) EXPECT_FALSE(child);
  EXPECT_TRUE(test.Log().Entries().empty());
}

TEST_F(LayoutHelpersTest, PixelSizeCountsTheAnchorSpanOnTheScreenAndTheSizeDifferenceScaled) {
  namespace Ext = Common::Scripts::UI::RectTransformExtension;
  // Half the fixture's width and height, so the expected values count the size difference at a
  // factor of 0.5.
  Engine::Screen::SetSize(540, 960);
  RectTransform& rect = Element("preview", &Canvas(), {100, -200});
  rect.SetAnchorMin({0.25f, 0});
  rect.SetAnchorMax({0.75f, 1});
  // Brings the canvas up to date with the new screen size before the pixel sizes are read.
  Engine::Canvas::ForceUpdateCanvases();

  EXPECT_EQ(Ext::GetCanvas(rect), Canvas().GetComponent<Engine::Canvas>());
  // The anchors span half the width: 0.5 * 540 = 270, plus 100 * 0.5 = 50, makes 320. The height
  // spans the full screen, 960 - 100 = 860, as a negative size difference shrinks it.
  EXPECT_FLOAT_EQ(Ext::GetWidthInPixels(rect), 0.5f * 540 + 100 * 0.5f);
  EXPECT_FLOAT_EQ(Ext::GetHeightInPixels(rect), 960 - 200 * 0.5f);

  // Without a canvas there is no scale to apply, so the width stays 100, and the two calls
  // together leave one log entry.
  RectTransform& loose = Element("loose", nullptr, {100, 100});
  EXPECT_EQ(Ext::GetCanvas(loose), nullptr);
  EXPECT_FLOAT_EQ(Ext::GetWidthInPixels(loose), 100);
  EXPECT_EQ(test.Log().Entries().size(), 1u);
}

TEST_F(LayoutHelpersTest, EdgeSettersInsetFromTheAnchors) {
  namespace Ext = Common::Scripts::UI::RectTransformExtensions;
  RectTransform& parent = Element("parent", nullptr, {400, 300});
  RectTransform& rect = Element("panel", &parent.Owner());
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  // With full stretch and no size difference the panel starts flush with its parent, so the insets
  // below are the only offsets.
  rect.SetSizeDelta({0, 0});
  Ext::SetLeft(rect, 10);
  Ext::SetRight(rect, 20);
  Ext::SetTop(rect, 30);
  Ext::SetBottom(rect, 40);

  // Left and bottom go in as positive lower offsets, right and top as negated upper ones. The size
  // is 400 - 10 - 20 = 370 by 300 - 40 - 30 = 230.
  ExpectNear(rect.OffsetMin(), {10, 40}, "lower-left offset");
  ExpectNear(rect.OffsetMax(), {-20, -30}, "upper-right offset");
  ExpectNear(rect.Size(), {370, 230}, "size");
}

TEST_F(LayoutHelpersTest, ConstraintActiveStateSwitchesItsTargetsWithItself) {
  SceneObject& first = test.Create("first");
  SceneObject& second = test.Create("second");
  // One target starts active and one inactive, so both must end up following the constraint
  // whatever state they had.
  second.SetActive(false);
  SceneObject& gone = test.Create("gone");
  SceneObject& owner = test.Create("owner");
  // The owner stays inactive until the targets are set, so enabling the constraint is what
  // switches them.
  owner.SetActive(false);
  auto& constraint = owner.AddComponent<Common::Scripts::ConstraintActiveState>();
  constraint.SetTargets({&first, &gone, &second});
  // Destroyed after being listed, and placed between the other two: the missing entry must not
  // stop the second target from being reached.
  Engine::DestroyImmediate(gone);

  owner.SetActive(true);
  EXPECT_TRUE(first.ActiveSelf());
  EXPECT_TRUE(second.ActiveSelf());
  EXPECT_EQ(test.Log().Entries().size(), 1u) << "the missing target is reported";

  // Disabling the component is enough to switch the targets off; its object stays active.
  constraint.SetEnabled(false);
  EXPECT_FALSE(first.ActiveSelf());
  EXPECT_FALSE(second.ActiveSelf());
}

}  // namespace
