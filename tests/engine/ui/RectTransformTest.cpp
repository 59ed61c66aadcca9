/*
 * Checks how anchors, offsets, pivot, scale and rotation turn into world corners and screen hit
 * tests, and how a canvas update drives layout. The tests build small trees in a TestScene, set
 * properties, force an update or step a frame where a canvas takes part, and read the results
 * back. Two probe components help: one journals layout calls, the other misbehaves inside its size
 * hook. Screen size is static state, so each test that sets it resets it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class RectTransformTest : public testing::Test {
 protected:
  RectTransform& Element(const std::string& name, Engine::SceneObject* parent) {
    return test.Create(name, parent).AddComponent<RectTransform>();
  }
  Testing::TestScene test;
};

TEST_F(RectTransformTest, StretchedChildFollowsItsOffsets) {
  RectTransform& parent = Element("parent", nullptr);
  parent.SetSizeDelta({1000, 500});
  RectTransform& child = Element("child", &parent.Owner());
  child.SetAnchorMin({0, 0});
  child.SetAnchorMax({1, 1});
  child.SetOffsetMin({10, 20});
  child.SetOffsetMax({-30, -40});

  // Width is 1000 - 10 - 30 = 960 and height 500 - 20 - 40 = 440. The size delta is offset max
  // minus offset min, and the anchored position is their midpoint, (10 - 30) / 2 = -10. The parent
  // spans -500 to 500 across, so the left side lands at -490.
  EXPECT_EQ(child.Size(), Vector2(960, 440));
  EXPECT_EQ(child.SizeDelta(), Vector2(-40, -60));
  EXPECT_EQ(child.AnchoredPosition(), Vector2(-10, -10));
  EXPECT_EQ(child.OffsetMin(), Vector2(10, 20));
  EXPECT_EQ(child.OffsetMax(), Vector2(-30, -40));
  const auto corners = child.GetWorldCorners();
  ExpectNear(corners[0], {-490, -230, 0});
  ExpectNear(corners[2], {470, 210, 0});
}

TEST_F(RectTransformTest, EdgeInsetsPlaceTheElementAgainstItsParent) {
  RectTransform& parent = Element("parent", nullptr);
  parent.SetSizeDelta({400, 300});
  RectTransform& child = Element("child", &parent.Owner());
  struct Case {
    Engine::RectEdge edge;
    Vector3 bottomLeft;
  } cases[] = {{Engine::RectEdge::Left, {-190, -50, 0}},
               {Engine::RectEdge::Right, {90, -50, 0}},
               {Engine::RectEdge::Top, {-50, 40, 0}},
               {Engine::RectEdge::Bottom, {-50, -140, 0}}};
  for (const Case& c : cases) {
    // Every case restarts from a centred square, so nothing set for the previous edge carries
    // over. With the parent spanning -200 to 200, the right inset puts the left side at 200 - 10 -
    // 100 = 90, while the other axis stays at -50.
    child.SetAnchorMin({0.5f, 0.5f});
    child.SetAnchorMax({0.5f, 0.5f});
    child.SetAnchoredPosition({0, 0});
    child.SetSizeDelta({100, 100});
    child.SetInsetAndSizeFromParentEdge(c.edge, 10, 100);
    ExpectNear(child.GetWorldCorners()[0], c.bottomLeft);
  }
}

TEST_F(RectTransformTest, CanvasMapsTheReferenceResolutionOntoTheScreen) {
  Engine::Screen::SetSize(540, 960);
  Engine::SceneObject& root = test.Create("canvas");
  root.AddComponent<RectTransform>();
  Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
  RectTransform& label = Element("label", &root);
  label.SetAnchorMin({0, 1});
  label.SetAnchorMax({0, 1});
  label.SetPivot({0, 1});
  label.SetAnchoredPosition({20, -60});
  label.SetSizeDelta({200, 100});
  Engine::Canvas::ForceUpdateCanvases();

  EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
  // At scale 0.5 the offset (20, -60) is 10 pixels right and 30 down from the top left of the
  // screen, so the top is at 960 - 30 = 930. The label covers y 880 to 930: 920 hits, 940 misses.
  ExpectNear(label.GetWorldCorners()[1], {10, 930, 0});
  EXPECT_TRUE(label.ContainsScreenPoint({50, 920}));
  EXPECT_FALSE(label.ContainsScreenPoint({50, 940}));

  Engine::Screen::SetSize(1080, 2400);
  // Width fits the reference and height is 1.25 times it; averaging the two logarithms gives the
  // square root of 1.25, about 1.118.
  EXPECT_NEAR(canvas.ScaleFactor(), std::pow(2.0f, 0.5f * std::log2(2400.0f / 1920.0f)), 1e-5f);
  Engine::Screen::Reset();
}

TEST_F(RectTransformTest, TurnedElementMapsScreenPointsIntoItsOwnRectangle) {
  RectTransform& parent = Element("parent", nullptr);
  parent.SetSizeDelta({1000, 1000});
  RectTransform& bar = Element("bar", &parent.Owner());
  bar.SetSizeDelta({200, 20});
  bar.SetLocalEulerAngles({0, 0, 90});
  // A quarter turn makes the bar cover x -10 to 10 and y -100 to 100. Point (0, 90) maps back to
  // local (90, 0), inside; (90, 0) maps to (0, -90), far beyond the half height of 10.
  EXPECT_TRUE(bar.ContainsScreenPoint({0, 90}));
  EXPECT_FALSE(bar.ContainsScreenPoint({90, 0}));
}

// Records the layout pass in the order it reaches each object.
class Recorder : public Engine::UIBehaviour, public Engine::ILayoutElement, public Engine::ILayoutGroup {
 public:
  // Only a reference to the journal is kept, so the vector must outlive any layout pass that
  // reaches this component.
  Recorder(std::vector<std::string>& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
  void CalculateLayoutInputHorizontal() override { journal_.push_back(tag_ + " calc H"); }
  void CalculateLayoutInputVertical() override { journal_.push_back(tag_ + " calc V"); }
  void SetLayoutHorizontal() override { journal_.push_back(tag_ + " set H"); }
  void SetLayoutVertical() override { journal_.push_back(tag_ + " set V"); }
  int sizeChanges = 0;

 protected:
  void OnRectTransformDimensionsChange() override { ++sizeChanges; }

 private:
  std::vector<std::string>& journal_;
  std::string tag_;
};

TEST_F(RectTransformTest, LayoutRunsFromTheRootChildrenFirstForSizesParentsFirstForPlacement) {
  std::vector<std::string> journal;
  Engine::SceneObject& canvas = test.Create("canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Engine::Canvas>();
  RectTransform& group = Element("group", &canvas);
  Recorder& outer = group.Owner().AddComponent<Recorder>(journal, "group");
  RectTransform& item = Element("item", &group.Owner());
  item.Owner().AddComponent<Recorder>(journal, "item");
  Engine::Canvas::ForceUpdateCanvases();
  // Drops the calls caused by building the tree, leaving just those of the rebuild requested next.
  journal.clear();

  Engine::LayoutRebuilder::MarkLayoutForRebuild(item);
  Engine::Canvas::ForceUpdateCanvases();
  // Marking the item rebuilds from the group above it. The horizontal axis finishes completely
  // before the vertical one starts, so heights can depend on widths already placed.
  EXPECT_EQ(journal, (std::vector<std::string>{"item calc H", "group calc H", "group set H", "item set H",
                                               "item calc V", "group calc V", "group set V", "item set V"}));

  // Setup may already have raised the count, so only the difference matters. The second update
  // must add nothing, since the size is unchanged by then.
  const int before = outer.sizeChanges;
  group.SetSizeDelta({300, 40});
  Engine::Canvas::ForceUpdateCanvases();
  Engine::Canvas::ForceUpdateCanvases();
  EXPECT_EQ(outer.sizeChanges, before + 1);
}

}  // namespace

#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Throws from its size-change hook the first time, or destroys another object there.
class Troublemaker : public Engine::UIBehaviour {
 public:
  bool throwOnce = false;
  Engine::SceneObject* victim = nullptr;

 protected:
  void OnRectTransformDimensionsChange() override {
    // Each setting is cleared before it is acted on, so a repeated or nested call of the hook
    // neither destroys the victim twice nor throws again.
    if (victim) Engine::DestroyImmediate(*std::exchange(victim, nullptr));
    if (std::exchange(throwOnce, false)) throw std::runtime_error("size hook fault");
  }
};

class CanvasUpdateTest : public RectTransformTest {
 protected:
  Engine::SceneObject& MakeCanvas() {
    Engine::SceneObject& canvas = test.Create("canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    return canvas;
  }
};

TEST_F(CanvasUpdateTest, AFaultInOneElementLeavesTheLayoutPassWorking) {
  Engine::Screen::SetSize(1080, 1920);
  Engine::SceneObject& canvas = MakeCanvas();
  Element("bad", &canvas).Owner().AddComponent<Troublemaker>().throwOnce = true;
  test.Step();
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception).size(), 1u);
  Engine::Screen::SetSize(540, 960);
  test.Step();
  // The canvas writes its scale factor into its own transform, so 0.5 here proves that updates
  // still run after the exception was logged.
  EXPECT_EQ(canvas.GetComponent<RectTransform>()->LocalScale(), Vector3(0.5f, 0.5f, 0.5f));
  Engine::Screen::Reset();
}

TEST_F(CanvasUpdateTest, AnElementDestroyedByAnotherOnesSizeHookIsSkipped) {
  Engine::SceneObject& canvas = MakeCanvas();
  Engine::SceneObject& first = Element("first", &canvas).Owner();
  Engine::SceneObject& second = Element("second", &canvas).Owner();
  second.AddComponent<Troublemaker>();
  // The second element has a hook of its own, so it is due a size notice in the same pass in which
  // the first one destroys it.
  first.AddComponent<Troublemaker>().victim = &second;
  Engine::Canvas::ForceUpdateCanvases();  // outside a frame: memory would be freed at once
  EXPECT_EQ(canvas.ChildCount(), 1);
}

TEST_F(RectTransformTest, AnElementScaledToNothingCatchesNoPointButAFlatOneDoes) {
  RectTransform& button = Element("button", nullptr);
  button.SetAnchoredPosition({400, 800});
  button.SetSizeDelta({200, 200});
  button.SetLocalScale({0, 0, 1});
  // With x and y scaled to zero there is no way back from screen to local coordinates, so even the
  // element's own position must miss. A zero z scale leaves x and y usable.
  EXPECT_FALSE(button.ContainsScreenPoint({30, 30}));
  EXPECT_FALSE(button.ContainsScreenPoint({400, 800}));
  button.SetLocalScale({1, 1, 0});
  EXPECT_TRUE(button.ContainsScreenPoint({400, 800}));
}

TEST_F(CanvasUpdateTest, HidingAPlainChildOfALayoutGroupClosesTheGap) {
  Engine::SceneObject& canvas = MakeCanvas();
  RectTransform& column = Element("column", &canvas);
  column.SetSizeDelta({100, 300});
  auto& group = column.Owner().AddComponent<Engine::VerticalLayoutGroup>();
  // Rows keep their own height of 100 and get no share of spare space, so hiding one moves the row
  // below it by exactly 100.
  group.SetChildForceExpandHeight(false);
  group.SetChildControlHeight(false);
  std::vector<RectTransform*> rows;
  for (const char* name : {"a", "b", "c"}) {
    rows.push_back(&Element(name, &column.Owner()));
    rows.back()->SetSizeDelta({100, 100});
  }
  Engine::Canvas::ForceUpdateCanvases();
  const float thirdBefore = rows[2]->AnchoredPosition().y;
  rows[1]->Owner().SetActive(false);
  Engine::Canvas::ForceUpdateCanvases();
  // Y grows upwards, so closing the gap adds to the anchored position.
  EXPECT_FLOAT_EQ(rows[2]->AnchoredPosition().y, thirdBefore + 100.0f);
  rows[1]->Owner().SetActive(true);
  Engine::Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(rows[2]->AnchoredPosition().y, thirdBefore);
}

}  // namespace
