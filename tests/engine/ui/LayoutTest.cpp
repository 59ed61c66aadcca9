/*
 * Builds small trees of rectangles under a canvas, runs the layout and compares the resulting
 * positions and sizes with figures worked out by hand. It covers the lookup of layout sizes, row,
 * column and grid groups, and the fitters that resize their own rectangle. Element() and Item()
 * create the rectangles, Layout() or a scene step resolves them, and PlacementIn() turns the
 * result into insets from the top left, the form the expectations are written in. Nothing may be
 * measured before a layout pass has run, and a change made afterwards needs another pass to show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::RectTransform;
using Engine::SceneObject;
using Engine::TextAnchor;
using Engine::Vector2;

// Where a child sits inside its parent: insets from the parent's left and top edges, and its size.
struct Placement {
  float left;
  float top;
  float width;
  float height;
};

// Rectangles are relative to their own pivot with y pointing up, so the child's local position is
// added and the vertical axis flipped. With central pivots, a 400 × 200 parent spans -200 to 200
// and -100 to 100; a 50 × 60 child at (-165, 40) then has left -165 - 25 + 200 = 10 and top 100 -
// (40 + 30) = 30. The child's scale is not taken into account.
Placement PlacementIn(const RectTransform& parent, const RectTransform& child) {
  const Engine::Rect outer = parent.GetRect();
  const Engine::Rect inner = child.GetRect();
  const Engine::Vector3 at = child.LocalPosition();
  return {at.x + inner.XMin() - outer.XMin(), outer.YMax() - (at.y + inner.YMax()), inner.width,
          inner.height};
}

void ExpectPlacement(const RectTransform& parent, const RectTransform& child, Placement expected,
                     const std::string& label) {
  const Placement actual = PlacementIn(parent, child);
  EXPECT_NEAR(actual.left, expected.left, 1e-3f) << label << " left";
  EXPECT_NEAR(actual.top, expected.top, 1e-3f) << label << " top";
  EXPECT_NEAR(actual.width, expected.width, 1e-3f) << label << " width";
  EXPECT_NEAR(actual.height, expected.height, 1e-3f) << label << " height";
}

void ExpectSize(const RectTransform& rect, Vector2 expected, const std::string& label) {
  EXPECT_NEAR(rect.Size().x, expected.x, 1e-3f) << label << " width";
  EXPECT_NEAR(rect.Size().y, expected.y, 1e-3f) << label << " height";
}

// Gives each test a fresh scene with one canvas. The screen size is global state, so it is fixed
// before the canvas is created and reset in the destructor; otherwise it would carry over into
// tests that run later in the same process.
class LayoutTest : public testing::Test {
 protected:
  LayoutTest() {
    Engine::Screen::SetSize(1080, 1920);
    canvas_ = &test.Create("canvas");
    canvas_->AddComponent<RectTransform>();
    canvas_->AddComponent<Engine::Canvas>();
  }
  ~LayoutTest() override { Engine::Screen::Reset(); }

  // A null parent means the canvas. The size is written as a size delta, which equals the real
  // size as long as the element's anchors coincide.
  RectTransform& Element(const std::string& name, SceneObject* parent, Vector2 size = {100, 100}) {
    RectTransform& rect = test.Create(name, parent ? parent : canvas_).AddComponent<RectTransform>();
    rect.SetSizeDelta(size);
    return rect;
  }

  // A child offering sizes through a layout element (negative: no opinion).
  RectTransform& Item(const std::string& name, SceneObject& parent, Vector2 min, Vector2 preferred,
                      Vector2 flexible) {
    RectTransform& rect = Element(name, &parent);
    auto& element = rect.Owner().AddComponent<Engine::LayoutElement>();
    element.SetMinWidth(min.x);
    element.SetMinHeight(min.y);
    element.SetPreferredWidth(preferred.x);
    element.SetPreferredHeight(preferred.y);
    element.SetFlexibleWidth(flexible.x);
    element.SetFlexibleHeight(flexible.y);
    return rect;
  }

  // Resolves the layout at once, without a frame. Tests that check whether a later change brings
  // about a rebuild by itself call test.Step() instead.
  static void Layout() { Engine::Canvas::ForceUpdateCanvases(); }

  Testing::TestScene test;
  SceneObject* canvas_ = nullptr;
};

// Offers fixed sizes at a chosen priority.
class FixedElement : public Engine::UIBehaviour, public Engine::ILayoutElement {
 public:
  FixedElement(int priority, float minWidth, float preferredWidth)
      : priority_(priority), minWidth_(minWidth), preferredWidth_(preferredWidth) {}
  // Only the widths and the priority are overridden, as the test using this class asks for nothing
  // else.
  float MinWidth() const override { return minWidth_; }
  float PreferredWidth() const override { return preferredWidth_; }
  int LayoutPriority() const override { return priority_; }

 private:
  int priority_;
  float minWidth_;
  float preferredWidth_;
};

TEST_F(LayoutTest, UtilityTakesTheHighestPriorityWithAnOpinion) {
  struct Offer {
    int priority;
    float minWidth;
    float preferredWidth;
    bool enabled;
  };
  // Elements of equal priority are combined by taking the largest value, separately for each
  // property: minimum 30 comes from one and preferred 40 from the other. A higher priority wins
  // even with a smaller number, 5 over 30, but a negative value passes the question on to the next
  // priority, and a disabled element is left out. The preferred width never falls below the
  // minimum, so 20 becomes 50 in the last case. With no elements both are 0.
  struct Case {
    std::vector<Offer> elements;
    float min;
    float preferred;
  } cases[] = {
      {{}, 0, 0},
      {{{0, 10, 40, true}, {0, 30, 20, true}}, 30, 40},
      {{{1, -1, -1, true}, {0, 30, 50, true}}, 30, 50},
      {{{1, 5, 60, true}, {0, 30, 50, true}}, 5, 60},
      {{{2, 5, 60, false}, {0, 30, 50, true}}, 30, 50},
      {{{0, 50, 20, true}}, 50, 50},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Each case gets its own object, so that components from earlier cases don't take part in the
    // lookup.
    RectTransform& rect = Element("item" + std::to_string(i), nullptr);
    for (const Offer& s : cases[i].elements) {
      rect.Owner().AddComponent<FixedElement>(s.priority, s.minWidth, s.preferredWidth).SetEnabled(s.enabled);
    }
    EXPECT_FLOAT_EQ(Engine::LayoutUtility::GetMinWidth(rect), cases[i].min) << "case " << i;
    EXPECT_FLOAT_EQ(Engine::LayoutUtility::GetPreferredWidth(rect), cases[i].preferred) << "case " << i;
  }
}

TEST_F(LayoutTest, HorizontalGroupAlignsUncontrolledChildrenInsideItsPadding) {
  // Padding is left 10, right 20, top 30, bottom 40, so the 400 × 200 row has 370 × 130 inside,
  // and the children take 50 + 5 + 70 = 125 of the width. MiddleCenter starts at 10 + (370 - 125)
  // / 2 = 132.5, and LowerRight at 400 - 20 - 125 = 255. Across the row each child is aligned on
  // its own: centred, the tops are 30 + (130 - 60) / 2 = 65 and 30 + (130 - 80) / 2 = 55.
  struct Case {
    TextAnchor alignment;
    Placement first;
    Placement second;
  } cases[] = {
      {TextAnchor::UpperLeft, {10, 30, 50, 60}, {65, 30, 70, 80}},
      {TextAnchor::MiddleCenter, {132.5f, 65, 50, 60}, {187.5f, 55, 70, 80}},
      {TextAnchor::LowerRight, {255, 100, 50, 60}, {310, 80, 70, 80}},
      {TextAnchor::UpperRight, {255, 30, 50, 60}, {310, 30, 70, 80}},
      {TextAnchor::LowerLeft, {10, 100, 50, 60}, {65, 80, 70, 80}},
  };
  RectTransform& rect = Element("row", nullptr, {400, 200});
  auto& group = rect.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
  group.SetPadding({10, 20, 30, 40});
  group.SetSpacing(5);
  // With control and forced expansion off the children keep their own sizes, which leaves free
  // space for the alignment to distribute.
  group.SetChildControlWidth(false);
  group.SetChildControlHeight(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildForceExpandHeight(false);
  RectTransform& first = Element("first", &rect.Owner(), {50, 60});
  RectTransform& second = Element("second", &rect.Owner(), {70, 80});
  for (const Case& c : cases) {
    group.SetChildAlignment(c.alignment);
    Layout();
    const std::string label = "alignment " + std::to_string(static_cast<int>(c.alignment));
    ExpectPlacement(rect, first, c.first, label + " first");
    ExpectPlacement(rect, second, c.second, label + " second");
  }
}

// Two children along the main axis: A (min 20, preferred 100, no flexible), B (min 40, preferred 50,
// flexible as given); the same numbers hold for a row and a column.
TEST_F(LayoutTest, ControlledChildrenShareTheSpaceByMinPreferredAndFlexibleSizes) {
  // The minimum total is 60 and the preferred total 150. Between them both children grow by the
  // same fraction of their own range: at 105 it is (105 - 60) / 90 = 0.5, so A gets 20 + 0.5 × 80
  // = 60 and B 40 + 0.5 × 10 = 45. Above 150 the surplus is split by flexible weight: at 250 with
  // weights 1 and 3, A gets 100 + 25 and B 50 + 75.
  struct Case {
    bool vertical;
    float space;
    bool forceExpand;
    float flexibleB;
    float expectedA;
    float expectedB;
  } cases[] = {
      {false, 40, false, 1, 20, 40},     // below the minimum total: minimum sizes, overflowing
      {false, 105, false, 1, 60, 45},    // half way from the minimum to the preferred total
      {false, 150, false, 1, 100, 50},   // exactly the preferred total
      {false, 250, false, 1, 100, 150},  // the surplus goes to the only flexible child
      {false, 250, true, 1, 150, 100},   // forced expansion makes both weigh 1
      {false, 250, true, 3, 125, 125},   // weights 1 and 3 share the surplus of 100
      {true, 105, false, 1, 60, 45},    {true, 250, true, 3, 125, 125},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    const std::string label = "case " + std::to_string(i);
    const Vector2 size = c.vertical ? Vector2(300, c.space) : Vector2(c.space, 300);
    RectTransform& rect = Element("group" + std::to_string(i), nullptr, size);
    Engine::HorizontalOrVerticalLayoutGroup* group = nullptr;
    if (c.vertical) {
      group = &rect.Owner().AddComponent<Engine::VerticalLayoutGroup>();
    } else {
      group = &rect.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
    }
    // Size control and spacing are not set here, so the expected figures rest on the group's
    // defaults: it controls both sizes and leaves no gap between A and B.
    group->SetChildForceExpandWidth(c.forceExpand);
    group->SetChildForceExpandHeight(c.forceExpand);
    // Puts a value on the main axis and -1, meaning no opinion, across it, so one set of numbers
    // serves rows and columns alike.
    auto along = [&](float value) { return c.vertical ? Vector2(-1, value) : Vector2(value, -1); };
    RectTransform& a = Item("a", rect.Owner(), along(20), along(100), along(0));
    RectTransform& b = Item("b", rect.Owner(), along(40), along(50), along(c.flexibleB));
    Layout();
    const Placement pa = PlacementIn(rect, a);
    const Placement pb = PlacementIn(rect, b);
    EXPECT_NEAR(c.vertical ? pa.height : pa.width, c.expectedA, 1e-3f) << label;
    EXPECT_NEAR(c.vertical ? pb.height : pb.width, c.expectedB, 1e-3f) << label;
    EXPECT_NEAR(c.vertical ? pb.top : pb.left, c.expectedA, 1e-3f) << label << ": B follows A";
    // Across, a child with no flexible size that asks for nothing gets nothing; forced expansion fills.
    EXPECT_NEAR(c.vertical ? pa.width : pa.height, c.forceExpand ? 300 : 0, 1e-3f) << label;
  }
}

TEST_F(LayoutTest, ReversedRowSkipsIgnoredAndInactiveChildren) {
  RectTransform& rect = Element("row", nullptr, {400, 100});
  auto& group = rect.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
  group.SetChildControlWidth(false);
  group.SetChildForceExpandWidth(false);
  group.SetReverseArrangement(true);
  RectTransform& a = Element("a", &rect.Owner(), {10, 10});
  RectTransform& ignored = Element("ignored", &rect.Owner(), {20, 10});
  ignored.Owner().AddComponent<Engine::LayoutElement>().SetIgnoreLayout(true);
  ignored.SetAnchoredPosition({-150, 0});
  RectTransform& inactive = Element("inactive", &rect.Owner(), {500, 10});
  inactive.Owner().SetActive(false);
  RectTransform& d = Element("d", &rect.Owner(), {30, 10});
  Layout();

  // Reversed, the last child comes first: d takes 0 to 30 and a follows at 30. If the ignored
  // child counted, a would start at 50, and with the inactive one as well the preferred width
  // would be 560 instead of 10 + 30 = 40.
  EXPECT_NEAR(PlacementIn(rect, d).left, 0, 1e-3f);
  EXPECT_NEAR(PlacementIn(rect, a).left, 30, 1e-3f);
  EXPECT_EQ(ignored.AnchoredPosition(), Vector2(-150, 0));
  EXPECT_FLOAT_EQ(group.PreferredWidth(), 40);
}

TEST_F(LayoutTest, ScaledChildTakesItsScaledWidth) {
  RectTransform& rect = Element("row", nullptr, {400, 100});
  auto& group = rect.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
  group.SetChildControlWidth(false);
  group.SetChildForceExpandWidth(false);
  group.SetChildScaleWidth(true);
  RectTransform& big = Element("big", &rect.Owner(), {50, 10});
  big.SetLocalScale({2, 1, 1});
  RectTransform& next = Element("next", &rect.Owner(), {30, 10});
  Layout();

  // World corners are used because PlacementIn() leaves out the scale: with a central pivot it
  // would measure the unscaled 50 inside the doubled 100 and report a left inset of 25. The group
  // counts 50 × 2 = 100 for this child, so the next one starts there and the total is 130.
  EXPECT_NEAR(big.GetWorldCorners()[0].x - rect.GetWorldCorners()[0].x, 0, 1e-3f);
  EXPECT_NEAR(PlacementIn(rect, next).left, 100, 1e-3f);
  EXPECT_FLOAT_EQ(group.PreferredWidth(), 130);
}

TEST_F(LayoutTest, GridWithFixedColumnsFillsFromItsStartCorner) {
  using Grid = Engine::GridLayoutGroup;
  // Five cells in three columns make two rows. Along the horizontal axis child 4 is the second
  // cell of the second row, so column 1, row 1; along the vertical axis columns fill first, two
  // cells each, and it lands in column 2, row 0. A different start corner mirrors the indices
  // within the 3 × 2 block, so from UpperRight child 0 is in column 2, not at the far edge of the
  // 600 wide rectangle.
  struct Case {
    Grid::Corner corner;
    Grid::Axis axis;
    int firstColumn, firstRow;  // of child 0
    int lastColumn, lastRow;    // of child 4
  } cases[] = {
      {Grid::Corner::UpperLeft, Grid::Axis::Horizontal, 0, 0, 1, 1},
      {Grid::Corner::UpperRight, Grid::Axis::Horizontal, 2, 0, 1, 1},
      {Grid::Corner::LowerLeft, Grid::Axis::Horizontal, 0, 1, 1, 0},
      {Grid::Corner::UpperLeft, Grid::Axis::Vertical, 0, 0, 2, 0},
  };
  RectTransform& rect = Element("grid", nullptr, {600, 400});
  auto& grid = rect.Owner().AddComponent<Grid>();
  grid.SetPadding({7, 0, 3, 0});
  grid.SetCellSize({100, 50});
  grid.SetSpacing({10, 5});
  grid.SetConstraint(Grid::Constraint::FixedColumnCount);
  grid.SetConstraintCount(3);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Element("cell" + std::to_string(i), &rect.Owner(), {1, 1}));
  // Neighbouring cells are 100 + 10 apart across and 50 + 5 down, after padding of 7 and 3: column
  // 2, row 0 has left 227 and top 3.
  auto cell = [](int column, int row) {
    return Placement{7.0f + 110.0f * static_cast<float>(column), 3.0f + 55.0f * static_cast<float>(row), 100,
                     50};
  };
  for (const Case& c : cases) {
    grid.SetStartCorner(c.corner);
    grid.SetStartAxis(c.axis);
    Layout();
    const std::string label = "corner " + std::to_string(static_cast<int>(c.corner)) + " axis " +
                              std::to_string(static_cast<int>(c.axis));
    ExpectPlacement(rect, *cells[0], cell(c.firstColumn, c.firstRow), label + " child 0");
    ExpectPlacement(rect, *cells[4], cell(c.lastColumn, c.lastRow), label + " child 4");
  }
  // The last column and row bring no gap after them: 7 + 330 - 10 = 327 and 3 + 110 - 5 = 108.
  EXPECT_FLOAT_EQ(grid.PreferredWidth(), 7 + 3 * 110 - 10);
  EXPECT_FLOAT_EQ(grid.PreferredHeight(), 3 + 2 * 55 - 5);
}

TEST_F(LayoutTest, ContentSizeFitterTakesTheSizeItsGroupAsksFor) {
  using Fit = Engine::ContentSizeFitter::FitMode;
  // The column asks for the widest child plus padding, and for the heights added up with spacing
  // and padding. That makes the minimum width 60 + 20 = 80 and the preferred height 30 + 4 + 20 +
  // 20 = 74; the preferred width checked at the end is 100 + 20 = 120.
  RectTransform& rect = Element("list", nullptr, {500, 500});
  auto& group = rect.Owner().AddComponent<Engine::VerticalLayoutGroup>();
  group.SetPadding({10, 10, 10, 10});
  group.SetSpacing(4);
  group.SetChildForceExpandHeight(false);
  auto& fitter = rect.Owner().AddComponent<Engine::ContentSizeFitter>();
  fitter.SetHorizontalFit(Fit::MinSize);
  fitter.SetVerticalFit(Fit::PreferredSize);
  Item("first", rect.Owner(), {40, 10}, {100, 30}, {-1, -1});
  RectTransform& second = Item("second", rect.Owner(), {60, 10}, {80, 20}, {-1, -1});
  Layout();
  ExpectSize(rect, {80, 74}, "fitted");

  // A child's new preference reaches the fitter through its group.
  second.Owner().GetComponent<Engine::LayoutElement>()->SetPreferredHeight(30);
  test.Step();
  ExpectSize(rect, {80, 84}, "after the child grew");

  fitter.SetHorizontalFit(Fit::PreferredSize);
  test.Step();
  ExpectSize(rect, {120, 84}, "preferred width");
}

TEST_F(LayoutTest, AspectRatioFitterModes) {
  using Mode = Engine::AspectRatioFitter::AspectMode;
  // The ratio is width divided by height. The two single-axis modes start from the rectangle's own
  // 100 × 50 and derive the other side: 100 / 4 = 25 or 50 × 4 = 200. The parent modes look only
  // at the 400 × 200 parent: at ratio 4, fitting is bound by the width and gives 400 × 100, while
  // enveloping has to reach the full height of 200 and so needs a width of 800.
  struct Case {
    Mode mode;
    float ratio;
    Vector2 size;
  } cases[] = {
      {Mode::None, 4, {100, 50}},
      {Mode::WidthControlsHeight, 4, {100, 25}},
      {Mode::HeightControlsWidth, 4, {200, 50}},
      {Mode::FitInParent, 1, {200, 200}},
      {Mode::FitInParent, 4, {400, 100}},
      {Mode::EnvelopeParent, 1, {400, 400}},
      {Mode::EnvelopeParent, 4, {800, 200}},
  };
  RectTransform& parent = Element("parent", nullptr, {400, 200});
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    RectTransform& rect = Element("fitted" + std::to_string(i), &parent.Owner(), {100, 50});
    auto& fitter = rect.Owner().AddComponent<Engine::AspectRatioFitter>();
    fitter.SetAspectRatio(cases[i].ratio);
    fitter.SetAspectMode(cases[i].mode);
    Layout();
    ExpectSize(rect, cases[i].size, "case " + std::to_string(i));
    if (cases[i].mode == Mode::FitInParent) {
      EXPECT_EQ(rect.LocalPosition(), Engine::Vector3()) << "centred";
    }
  }
}

TEST_F(LayoutTest, AspectRatioFitterFollowsItsParentsSize) {
  RectTransform& parent = Element("parent", nullptr, {400, 200});
  RectTransform& rect = Element("fitted", &parent.Owner());
  auto& fitter = rect.Owner().AddComponent<Engine::AspectRatioFitter>();
  // No ratio is set, so the square results rely on the fitter's default of 1: the side is the
  // parent's shorter one, first 200 and then 300.
  fitter.SetAspectMode(Engine::AspectRatioFitter::AspectMode::FitInParent);
  test.Step();
  ExpectSize(rect, {200, 200}, "first fit");

  parent.SetSizeDelta({300, 600});
  test.Step();
  ExpectSize(rect, {300, 300}, "after the parent changed");
}

TEST_F(LayoutTest, NestedGroupsRebuildFromTheirRoot) {
  RectTransform& outer = Element("outer", nullptr, {300, 500});
  auto& column = outer.Owner().AddComponent<Engine::VerticalLayoutGroup>();
  column.SetChildForceExpandHeight(false);
  column.SetChildForceExpandWidth(false);
  // The row has no layout element; its own group tells the column what it needs. That is 30 + 5 +
  // 40 = 75 wide and as high as its tallest child, 25, which replaces the 100 × 100 it was created
  // with.
  RectTransform& inner = Element("inner", &outer.Owner());
  auto& row = inner.Owner().AddComponent<Engine::HorizontalLayoutGroup>();
  row.SetChildForceExpandWidth(false);
  row.SetChildForceExpandHeight(false);
  row.SetSpacing(5);
  Item("left", inner.Owner(), {-1, -1}, {30, 10}, {-1, -1});
  RectTransform& right = Item("right", inner.Owner(), {-1, -1}, {40, 25}, {-1, -1});
  RectTransform& below = Item("below", outer.Owner(), {-1, -1}, {60, 15}, {-1, -1});
  Layout();
  ExpectPlacement(outer, inner, {0, 0, 75, 25}, "inner");
  ExpectPlacement(outer, below, {0, 25, 60, 15}, "below");

  // Growing a grandchild resizes its row and moves the row's sibling in the outer column.
  right.Owner().GetComponent<Engine::LayoutElement>()->SetPreferredHeight(50);
  test.Step();
  ExpectPlacement(inner, right, {35, 0, 40, 50}, "right");
  ExpectPlacement(outer, inner, {0, 0, 75, 50}, "inner after");
  ExpectPlacement(outer, below, {0, 50, 60, 15}, "below after");
}

// A fitter that never grows wider than a limit, after the usual fit.
class LimitedFitter : public Engine::ContentSizeFitter {
 public:
  void SetLayoutHorizontal() override {
    // The base class has to run first, because it writes the fitted width that is capped below.
    // Without it the cap would act on the width left by the previous pass, and a label once cut to
    // 50 could not shrink to 30.
    ContentSizeFitter::SetLayoutHorizontal();
    RectTransform& rect = *GetRectTransform();
    rect.SetSizeWithCurrentAnchors(Engine::RectAxis::Horizontal, std::min(rect.Size().x, 50.0f));
  }
};

TEST_F(LayoutTest, SubclassExtendsTheFittersPass) {
  RectTransform& rect = Item("label", *canvas_, {-1, -1}, {80, 20}, {-1, -1});
  auto& fitter = rect.Owner().AddComponent<LimitedFitter>();
  fitter.SetHorizontalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
  fitter.SetVerticalFit(Engine::ContentSizeFitter::FitMode::PreferredSize);
  Layout();
  ExpectSize(rect, {50, 20}, "limited");

  rect.Owner().GetComponent<Engine::LayoutElement>()->SetPreferredWidth(30);
  // A preferred width of 30 is under the cap, so it comes through unchanged.
  test.Step();
  ExpectSize(rect, {30, 20}, "within the limit");
}

}  // namespace
