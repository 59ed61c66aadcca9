/*
 * Drives a vertical scroll view with simulated pointer input and reads the content's anchored y.
 * The fixture builds the view and an overlong list, lays them out, steps once and then clears the
 * recorded change notices, so a test counts only its own. Parameterised suites cover clamped drags
 * and wheel steps; single tests cover elastic pull, inertia, normalized positions and the choice
 * between scrolling and clicking. Time passes only through steps, so springs and inertia need
 * explicit ones after the release.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/PointerTestSupport.h"

namespace PointerTesting {
namespace {

using Engine::SceneObject;
using Engine::ScrollMovementType;

// A 400 x 600 view at (100, 400) holding a 400 x 1800 list pinned at its top, so the list's anchored
// y runs from 0 (top shown) to 1200 (bottom shown).
class ScrollRectTest : public PointerFixture {
 public:
  ScrollRectTest() {
    SceneObject& view = Element("View", {100, 400, 400, 600});
    scroll = &view.AddComponent<Engine::ScrollRect>();
    SceneObject& list = Element("List", view, {0, 0, 0, 1800});
    content = &RectOf(list);
    // Anchors and pivot both lie on the top edge, which makes the anchored y equal to the distance
    // scrolled. The limit is 1800 - 600 = 1200.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetAnchoredPosition(Vector2::Zero);
    scroll->SetContent(content);
    scroll->SetHorizontal(false);
    scroll->OnValueChanged().Add([this](Vector2 v) { changes.push_back(v); });
    Layout();
    test_.Step();
    changes.clear();
  }
  float ListY() const { return content->AnchoredPosition().y; }
  // Steps once so the view takes in the new position, then discards any notice that this raised.
  void PlaceList(float y) {
    content->SetAnchoredPosition({0, y});
    test_.Step();
    changes.clear();
  }

  Engine::ScrollRect* scroll = nullptr;
  Engine::RectTransform* content = nullptr;
  std::vector<Vector2> changes;
};

// The name becomes part of the test's name, so it must be unique within the suite and made of
// letters, digits or underscores.
struct ClampedDragCase {
  std::string name;
  float from;
  float to;
  float listY;
};

class ClampedDragTest : public ScrollRectTest, public ::testing::WithParamInterface<ClampedDragCase> {};

TEST_P(ClampedDragTest, ContentFollowsThePointerAndStopsAtTheEdges) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  scroll->SetInertia(false);
  Drag({300, GetParam().from}, {300, GetParam().to});
  EXPECT_FLOAT_EQ(ListY(), GetParam().listY);
  // With inertia off, nothing may move the list once the pointer has let go.
  test_.Step(10);
  EXPECT_FLOAT_EQ(ListY(), GetParam().listY);
}

// Moving the pointer up by 400 scrolls by 400. The second drag covers 1500 but stops at 1200, and
// the third pulls down from the top and stays at 0.
INSTANTIATE_TEST_SUITE_P(ScrollRect, ClampedDragTest,
                         ::testing::Values(ClampedDragCase{"WithinRange", 450, 850, 400},
                                           ClampedDragCase{"PastTheBottom", 410, 1910, 1200},
                                           ClampedDragCase{"PastTheTop", 900, 500, 0}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScrollRectTest, ElasticContentPulledPastTheTopGivesLessAndSpringsBack) {
  scroll->SetInertia(false);
  Press({300, 500});
  // The pointer goes through y 400, 300 and 200, keeping the button held so the stretched position
  // can be read before the release.
  for (float y : {600.0f, 700.0f, 800.0f}) MoveTo({300, 500 - (y - 500)});  // pull down by 300
  // Pulled 300 past the edge of a 600 tall view it gives (1 - 1 / (1 + 300 * 0.55 / 600)) * 600.
  EXPECT_NEAR(ListY(), -129.41f, 0.01f);
  Release({300, 200});
  // The spring must work on its own, since inertia is off.
  test_.Step(30);
  EXPECT_NEAR(ListY(), 0.0f, 0.01f);
}

TEST_F(ScrollRectTest, InertiaCarriesAFlickOnUntilItDies) {
  Drag({300, 450}, {300, 600}, 5);
  const float atRelease = ListY();
  test_.Step(5);
  EXPECT_GT(ListY(), atRelease);
  test_.Step(150);
  EXPECT_EQ(scroll->Velocity(), Vector2::Zero);
  const float resting = ListY();
  test_.Step();
  EXPECT_EQ(ListY(), resting);
  // The drag itself covers 150, so resting beyond 300 shows that inertia added at least as much
  // again. Staying under 1200 shows that the motion died out and was not stopped by the edge.
  EXPECT_GT(resting, 300.0f);
  EXPECT_LT(resting, 1200.0f);
}

struct WheelCase {
  std::string name;
  float startY;
  Vector2 wheel;
  float listY;
};

class WheelTest : public ScrollRectTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, OneWheelStepMovesTheContentBySensitivity) {
  scroll->SetMovementType(ScrollMovementType::Clamped);
  scroll->SetScrollSensitivity(100);
  PlaceList(GetParam().startY);
  Scroll({300, 700}, GetParam().wheel);
  EXPECT_FLOAT_EQ(ListY(), GetParam().listY);
}

// One step moves the list by 100: 500 becomes 400, and 1150 stops at 1200 instead of reaching
// 1250. A positive sideways step scrolls down, whereas a positive vertical step scrolls up.
INSTANTIATE_TEST_SUITE_P(ScrollRect, WheelTest,
                         ::testing::Values(WheelCase{"TowardsTheUserShowsWhatIsBelow", 0, {0, -1}, 100},
                                           WheelCase{"AwayFromTheUserShowsWhatIsAbove", 500, {0, 1}, 400},
                                           WheelCase{"StopsAtTheTop", 0, {0, 1}, 0},
                                           WheelCase{"StopsAtTheBottom", 1150, {0, -1}, 1200},
                                           WheelCase{"SidewaysWheelScrollsAVerticalView", 0, {1, 0}, 100}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ScrollRectTest, NormalizedPositionMovesTheContentAndWithoutNotifyStaysSilent) {
  EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.0f);
  // Normalized y is 1 at the top and 0 at the bottom, so 0.75 later gives (1 - 0.75) * 1200 = 300.
  // The list moves at once, while the notice is counted after a step.
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_FLOAT_EQ(ListY(), 1200.0f);
  test_.Step();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FLOAT_EQ(changes[0].y, 0.0f);

  scroll->SetNormalizedPositionWithoutNotify({0, 0.75f});
  EXPECT_FLOAT_EQ(ListY(), 300.0f);
  test_.Step(3);
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(ScrollRectTest, DraggingAcrossAButtonScrollsWithoutClickingAndATapStillClicks) {
  scroll->SetInertia(false);
  // The button fills the top 100 units of the list, so with the list at the top it covers screen y
  // 900 to 1000.
  auto& button = Element("Button", content->Owner(), {0, 1700, 400, 100}).AddComponent<Engine::Button>();
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });
  Layout();

  Drag({300, 950}, {300, 750});  // starts on the button at the top of the list
  EXPECT_EQ(clicks, 0);
  test_.Step(30);
  EXPECT_NEAR(ListY(), 0.0f, 0.01f);  // dragged down at the top: springs back
  Drag({300, 750}, {300, 950});
  EXPECT_NEAR(ListY(), 200.0f, 0.01f);
  EXPECT_EQ(clicks, 0);

  // Brings the button back under y 950; after the last drag it sat 200 higher.
  PlaceList(0);
  Tap({300, 950});
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace PointerTesting
