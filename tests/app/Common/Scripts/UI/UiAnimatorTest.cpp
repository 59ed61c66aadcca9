/*
 * Tests how a panel, its animator and the animated elements below it work together, then the
 * keyframe arithmetic and the button press effect on their own. Show and Hide on the panel start
 * the tweens, TestScene steps time by 0.05 s, and the tests read positions, alphas and the panel
 * object's active state after a counted number of steps. The expected values therefore depend on
 * the step length and on the 0.25 s that an element's tween takes unless a test sets another
 * duration. A hide is finished only when the panel object has become inactive, which can be many
 * steps after the panel reports itself hidden.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/ButtonScale.h"
#include "app/Common/Scripts/UI/UiAnimation.h"
#include "app/Common/Scripts/UI/UiAnimator.h"
#include "app/Common/Scripts/UI/UiKeyframe.h"
#include "engine/core/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Vector3;
using Framework::Anim::UiAnimation;
using Framework::Anim::UiKeyframe;
using Vantori::Common::UI::AbstractPanel;

// A Graphic that draws nothing; it gives an element a colour for the animation to change and the
// test to read back.
class Swatch : public Engine::Graphic {
 public:
  void Paint(Engine::PaintContext&) override {}
};

// Added to an element's resting position to get its out pose: a resting y of 50 gives 50 - 100 =
// -50, the value most tests look for.
constexpr Vector3 kOffset{0.0f, -100.0f, 0.0f};

// For values that come out of interpolation, where rounding can leave a small error; end poses are
// mostly compared exactly instead.
void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

// A canvas with one panel that has an animator; elements are added below the panel.
class UiAnimatorTest : public testing::Test {
 protected:
  UiAnimatorTest() {
    Engine::Screen::SetSize(1080, 1920);
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    panelObject.AddComponent<Engine::RectTransform>();
    panel = &panelObject.AddComponent<AbstractPanel>();
    panelObject.AddComponent<Framework::Anim::UiAnimator>();
  }

  // An element at (x, 50) that slides in from 100 below and fades in.
  UiAnimation& Element(float x, float outDelay, Engine::SceneObject* parent = nullptr) {
    Engine::SceneObject& object = test.Create("element", parent ? parent : &panelObject);
    object.AddComponent<Engine::RectTransform>().SetAnchoredPosition({x, 50.0f});
    object.AddComponent<Engine::CanvasGroup>();
    auto& animation = object.AddComponent<UiAnimation>();
    // Only the offset and the alpha differ from a default keyframe, whose scale, colour and alpha
    // are all one. The in pose is not set anywhere: it is the position and alpha the object
    // already has.
    UiKeyframe out;
    out.offset = kOffset;
    out.canvasGroupAlpha = 0.0f;
    animation.SetOutKeyframe(out);
    animation.SetOutDelay(outDelay);
    return animation;
  }

  static Vector3 Position(UiAnimation& animation) {
    return animation.CachedRectTransform()->AnchoredPosition3D();
  }
  static float Alpha(UiAnimation& animation) { return animation.CachedCanvasGroup()->Alpha(); }

  // Must stay the first member: canvas and panelObject are created from it, and members are
  // initialised in the order of their declaration. Each step lasts 0.05 s, so a 0.25 s tween needs
  // five.
  Testing::TestScene test{0.05};
  Engine::SceneObject& canvas = test.Create("Canvas");
  Engine::SceneObject& panelObject = test.Create("Panel", &canvas);
  AbstractPanel* panel = nullptr;
};

// With out delays of 0, 0.1 and 0.3 s and tweens of 0.25 s, the elements finish 0.25, 0.35 and
// 0.55 s after the hide, at steps 5, 7 and 11. The panel must survive the first two completions
// and close on the third, so it is checked after steps 7, 10 and 11.
TEST_F(UiAnimatorTest, APanelDeactivatesWhenItsLastOutAnimationCompletes) {
  UiAnimation* elements[] = {&Element(0.0f, 0.0f), &Element(10.0f, 0.1f), &Element(20.0f, 0.3f)};
  test.Step();
  ASSERT_FALSE(panelObject.ActiveSelf());
  panel->Show();
  // No step has run since the show, so Show itself has to put the elements in the out pose;
  // otherwise they would be visible at rest for a frame.
  for (UiAnimation* e : elements) {
    EXPECT_EQ(Position(*e).y, -50.0f);
    EXPECT_EQ(Alpha(*e), 0.0f);
  }
  test.Step(5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Position(*elements[i]), (Vector3{10.0f * static_cast<float>(i), 50.0f, 0.0f}));
    EXPECT_EQ(Alpha(*elements[i]), 1.0f);
  }

  panel->Hide();
  // The panel counts as hidden as soon as Hide returns, while its object stays active to let the
  // out-tweens run.
  EXPECT_TRUE(panel->IsHidden());
  test.Step(7);  // the first two out-tweens end after 0.25 s and 0.35 s
  EXPECT_TRUE(panelObject.ActiveSelf());
  EXPECT_EQ(Position(*elements[1]).y, -50.0f);
  test.Step(3);
  EXPECT_TRUE(panelObject.ActiveSelf());
  test.Step();  // 0.3 s of delay and 0.25 s of tween for the third
  EXPECT_FALSE(panelObject.ActiveSelf());
  EXPECT_TRUE(panel->IsHidden());
  EXPECT_EQ(Position(*elements[2]).y, -50.0f);
}

// Seven steps into the hide, two of the three elements have finished. If those two completions
// were kept, the second hide would close the panel after its first element, at step 5, instead of
// at step 11 with the last.
TEST_F(UiAnimatorTest, AShowDuringARunningHideKeepsThePanelAndTheNextHideCountsAfresh) {
  UiAnimation* elements[] = {&Element(0.0f, 0.0f), &Element(10.0f, 0.1f), &Element(20.0f, 0.3f)};
  test.Step();
  panel->Show();
  test.Step(10);
  panel->Hide();
  test.Step(7);
  panel->Show();
  for (UiAnimation* e : elements) EXPECT_EQ(Position(*e).y, -50.0f);
  // One second is well past the 0.55 s at which the interrupted hide would have closed the panel,
  // so a leftover completion would show up here.
  test.Step(20);
  EXPECT_TRUE(panelObject.ActiveSelf());
  EXPECT_TRUE(panel->IsShown());
  for (UiAnimation* e : elements) EXPECT_EQ(Position(*e).y, 50.0f);

  panel->Hide();
  test.Step(10);
  EXPECT_TRUE(panelObject.ActiveSelf());
  test.Step();
  EXPECT_FALSE(panelObject.ActiveSelf());
}

TEST_F(UiAnimatorTest, APlayStartsFromItsOwnStartPoseWhateverIsRunning) {
  UiAnimation& element = Element(0.0f, 0.0f);
  test.Step();
  panel->Show();
  test.Step(2);
  ASSERT_GT(Position(element).y, -50.0f);
  ASSERT_LT(Position(element).y, 50.0f);
  panel->Hide();  // in the middle of the in-animation: jump to the in pose
  EXPECT_EQ(Position(element).y, 50.0f);
  EXPECT_EQ(Alpha(element), 1.0f);
  test.Step(5);
  EXPECT_FALSE(panelObject.ActiveSelf());

  panel->Show();
  test.Step(5);
  panel->Show();  // shown already: the in-animation restarts from the out pose
  EXPECT_EQ(Position(element).y, -50.0f);
  test.Step(5);
  EXPECT_EQ(Position(element).y, 50.0f);
}

// The frame numbers count steps since Show or Hide and serve directly as indices into the recorded
// track, where entry 0 is taken before any step.
struct StaggerCase {
  int sibling;
  int inStartFrame;   // the last frame at the out pose after the show
  int outStartFrame;  // the last frame at the in pose after the hide
};

TEST_F(UiAnimatorTest, LayoutGroupDelaysStaggerBySiblingIndex) {
  std::vector<UiAnimation*> elements;
  for (int i = 0; i < 3; ++i) {
    UiAnimation& e = Element(10.0f * static_cast<float>(i), 0.1f);
    e.SetLayoutGroupDelay(true);
    e.SetInDelay(0.1f);
    e.SetDuration(0.2f);
    // Linear easing makes the first step predictable: 0.05 s of a 0.2 s tween covers a quarter of
    // the 100 units, from -50 to -25 or from 50 to 25.
    e.SetInEase(Engine::Ease::Linear);
    e.SetOutEase(Engine::Ease::Linear);
    elements.push_back(&e);
  }
  // The waits come to 0.1, 0.2 and 0.3 s on the way in but 0, 0.1 and 0.2 s on the way out,
  // although both delays are set to 0.1 s: the first sibling waits before it enters and leaves at
  // once.
  const StaggerCase cases[] = {{0, 2, 0}, {1, 4, 2}, {2, 6, 4}};  // frames of 0.05 s
  test.Step();
  // The order matters, since the hide needs a shown panel. It also begins while sibling 2 is still
  // moving in: its tween runs from 0.3 to 0.5 s and the recording stops at 0.4 s. Its track still
  // starts at 50 because a hide begins from the in pose.
  for (const bool in : {true, false}) {
    in ? panel->Show() : panel->Hide();
    const float start = in ? -50.0f : 50.0f;
    const float firstStep = in ? -25.0f : 25.0f;  // a quarter of the way
    std::vector<std::vector<float>> track(3);
    for (int frame = 0; frame <= 8; ++frame) {
      if (frame > 0) test.Step();
      for (int i = 0; i < 3; ++i)
        track[static_cast<std::size_t>(i)].push_back(Position(*elements[static_cast<std::size_t>(i)]).y);
    }
    for (const StaggerCase& c : cases) {
      SCOPED_TRACE(testing::Message() << (in ? "in" : "out") << " sibling " << c.sibling);
      const auto& y = track[static_cast<std::size_t>(c.sibling)];
      const auto last = static_cast<std::size_t>(in ? c.inStartFrame : c.outStartFrame);
      // The two checks together fix the start to a single frame: still at the start pose here, and
      // exactly one step of movement in the next entry.
      EXPECT_EQ(y[last], start);
      EXPECT_NEAR(y[last + 1], firstStep, 1e-3f);
    }
    EXPECT_EQ(panelObject.ActiveSelf(), in);  // the last out-tween ends at 0.2 s + 0.2 s
  }
}

// Calls UpdateTick directly, without a panel or time, where 0 is the out pose and 1 the in pose.
// Values outside that range, as an overshooting ease would give, carry position, angle and scale
// past the poses: at 1.2 the y is -80 + 1.2 * 100 = 40 and the angle 90 - 1.2 * 60 = 18. Colour
// and alpha stop at the nearer pose.
TEST_F(UiAnimatorTest, UpdateTickLeavesColourAndAlphaWithinThePoses) {
  Engine::SceneObject& object = test.Create("element", &panelObject);
  auto& rect = object.AddComponent<Engine::RectTransform>();
  rect.SetAnchoredPosition3D({10.0f, 20.0f, 0.0f});
  rect.SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
  auto& swatch = object.AddComponent<Swatch>();
  swatch.SetColor({1.0f, 0.5f, 0.25f, 1.0f});
  object.AddComponent<Engine::CanvasGroup>();
  auto& animation = object.AddComponent<UiAnimation>();
  animation.SetOutKeyframe(
      UiKeyframe({}, {0.0f, 0.0f, 90.0f}, {0.5f, 0.5f, 1.0f}, Engine::Color::Clear, 0.0f));
  // The constructor call above passes no offset, so it is set on a copy, which has to be handed
  // back to take effect.
  UiKeyframe out = animation.OutKeyframe();
  out.offset = kOffset;
  animation.SetOutKeyframe(out);

  struct Pose {
    float value;
    Vector3 position;
    float angle;
    float scale;
    Engine::Color color;
    float alpha;
  };
  const Pose poses[] = {
      {0.0f, {10.0f, -80.0f, 0.0f}, 90.0f, 0.5f, Engine::Color::Clear, 0.0f},
      {0.5f, {10.0f, -30.0f, 0.0f}, 60.0f, 0.75f, {0.5f, 0.25f, 0.125f, 0.5f}, 0.5f},
      {1.2f, {10.0f, 40.0f, 0.0f}, 18.0f, 1.1f, {1.0f, 0.5f, 0.25f, 1.0f}, 1.0f},
      {-0.5f, {10.0f, -130.0f, 0.0f}, 120.0f, 0.25f, Engine::Color::Clear, 0.0f},
      {1.0f, {10.0f, 20.0f, 0.0f}, 30.0f, 1.0f, {1.0f, 0.5f, 0.25f, 1.0f}, 1.0f},
  };
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.value);
    animation.UpdateTick(p.value);
    ExpectNear(rect.AnchoredPosition3D(), p.position);
    EXPECT_NEAR(rect.LocalEulerAngles().z, p.angle, 1e-3f);
    ExpectNear(rect.LocalScale(), {p.scale, p.scale, 1.0f});
    EXPECT_EQ(swatch.GetColor(), p.color);
    EXPECT_EQ(animation.CachedCanvasGroup()->Alpha(), p.alpha);
  }
  // Exact on purpose, and valid because the last pose in the table is 1: a finished animation has
  // to leave the element precisely at rest, even after overshooting.
  EXPECT_EQ(rect.AnchoredPosition3D(), (Vector3{10.0f, 20.0f, 0.0f}));
  EXPECT_EQ(rect.LocalScale(), Vector3::One);
}

// A framesToHide of 0 means that the panel object is already inactive when Hide returns.
struct PlaybackCase {
  UiAnimation::EPlaybackControl control;
  float yAfterShow;
  int framesToHide;
};

// An element that does not animate out has nothing to wait for: its part of the hide is done at once.
TEST_F(UiAnimatorTest, OneDirectionElementsNeverHoldAHideBack) {
  const PlaybackCase cases[] = {
      {UiAnimation::EPlaybackControl::In, 50.0f, 0},
      {UiAnimation::EPlaybackControl::Out, -50.0f, 5},
  };
  for (const PlaybackCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.control));
    UiAnimation& element = Element(0.0f, 0.0f);
    element.SetPlaybackControl(c.control);
    test.Step();
    panel->Show();
    test.Step(10);
    EXPECT_EQ(Position(element).y, c.yAfterShow);
    panel->Hide();
    // Holds for both cases for different reasons: the In element is resting there and is not
    // moved, while the Out element jumps from -50 to the in pose, where its out-tween starts.
    EXPECT_EQ(Position(element).y, 50.0f);
    if (c.framesToHide > 0) {
      EXPECT_TRUE(panelObject.ActiveSelf());
      test.Step(c.framesToHide);
    }
    EXPECT_FALSE(panelObject.ActiveSelf());
    // Removed so that the next case has a single element below the panel, and its closing time
    // depends on that element alone.
    Engine::DestroyImmediate(element.Owner());
  }
}

// Covers three incomplete setups: a panel and animator with no elements, an element with no
// animator above it, and an animator with an element but no panel. The first has nothing to wait
// for and closes within Hide; the elements of the other two keep their resting position, and
// nothing is logged.
TEST_F(UiAnimatorTest, PiecesWithoutTheirPartnerDoNothing) {
  UiAnimation& orphan = Element(0.0f, 0.0f, &canvas);  // no animator above it
  Engine::SceneObject& lone = test.Create("Lone", &canvas);
  lone.AddComponent<Engine::RectTransform>();
  auto& loneAnimator = lone.AddComponent<Framework::Anim::UiAnimator>();
  UiAnimation& loneElement = Element(0.0f, 0.0f, &lone);
  test.Step();
  panel->Show();
  test.Step(10);
  panel->Hide();
  EXPECT_FALSE(panelObject.ActiveSelf());
  EXPECT_EQ(Position(orphan).y, 50.0f);
  EXPECT_EQ(Position(loneElement).y, 50.0f);
  // The element did subscribe to its animator, so it stays still because no panel ever starts that
  // animator.
  EXPECT_EQ(loneAnimator.OnAnimationPlayOut().Count(), 1);
  EXPECT_TRUE(test.Log().Entries().empty());
}

// Fields are combined one by one without clamping, so colours and alphas may leave the range 0 to
// 1, as 0.75 + 1 = 1.75 and 0.75 - 1 = -0.25 do here. A default keyframe is not a neutral element:
// its scale, colour and alpha of one take part in the result.
TEST(UiKeyframeTest, SumsAndDifferencesDropTheOffset) {
  UiKeyframe a({1.0f, 2.0f, 3.0f}, {10.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}, 0.75f);
  a.offset = {5.0f, 5.0f, 5.0f};
  UiKeyframe b;
  b.offset = {1.0f, 1.0f, 1.0f};
  const UiKeyframe sum = a + b;
  EXPECT_EQ(sum.position, (Vector3{1.0f, 2.0f, 3.0f}));
  EXPECT_EQ(sum.rotation, (Vector3{10.0f, 0.0f, 0.0f}));
  EXPECT_EQ(sum.scale, (Vector3{2.0f, 2.0f, 2.0f}));
  EXPECT_EQ(sum.graphicColor, (Engine::Color{1.5f, 1.5f, 1.5f, 2.0f}));
  EXPECT_EQ(sum.canvasGroupAlpha, 1.75f);
  EXPECT_EQ(sum.offset, Vector3::Zero);
  const UiKeyframe difference = a - b;
  EXPECT_EQ(difference.scale, Vector3::Zero);
  EXPECT_EQ(difference.graphicColor, (Engine::Color{-0.5f, -0.5f, -0.5f, 0.0f}));
  EXPECT_EQ(difference.canvasGroupAlpha, -0.25f);
  EXPECT_EQ(difference.offset, Vector3::Zero);
}

// Both results are expected on all three axes. A press multiplies the resting scale by 1.125, so 2
// becomes 2.25 and 0.8 becomes 0.9; where the press has no effect, both values equal the resting
// scale.
struct PressCase {
  const char* name;
  bool hasButton;
  bool buttonInteractable;
  bool groupInteractable;
  bool separateTarget;  // scales a child of scale 0.8 instead of the button (scale 2)
  float pressed;
  float released;
};

TEST(ButtonScaleTest, GrowsFromItsRestingScaleWhileAnInteractableButtonIsPressed) {
  const PressCase cases[] = {
      {"interactable", true, true, true, false, 2.25f, 2.0f},
      {"separate target", true, true, true, true, 0.9f, 0.8f},
      {"group not interactable", true, true, false, false, 2.0f, 2.0f},
      {"button not interactable", true, false, true, false, 2.0f, 2.0f},
      {"no control", false, true, true, false, 2.0f, 2.0f},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::TestScene test{0.05};
    Engine::SceneObject& groupObject = test.Create("group");
    groupObject.AddComponent<Engine::RectTransform>();
    groupObject.AddComponent<Engine::CanvasGroup>().SetInteractable(c.groupInteractable);
    Engine::SceneObject& buttonObject = test.Create("button", &groupObject);
    auto& own = buttonObject.AddComponent<Engine::RectTransform>();
    own.SetLocalScale({2.0f, 2.0f, 2.0f});
    auto& icon = test.Create("icon", &buttonObject).AddComponent<Engine::RectTransform>();
    icon.SetLocalScale({0.8f, 0.8f, 0.8f});
    if (c.hasButton) buttonObject.AddComponent<Engine::Button>().SetInteractable(c.buttonInteractable);
    buttonObject.SetActive(false);  // set up before it is created, as a scene would
    auto& scale = buttonObject.AddComponent<Framework::UI::ButtonScale>();
    if (c.separateTarget) scale.SetTargetTransform(&icon);
    buttonObject.SetActive(true);
    Engine::RectTransform& target = c.separateTarget ? icon : own;
    Engine::PointerEventData pointer;

    scale.OnPointerDown(pointer);
    // Three steps make 0.15 s, the first multiple of 0.05 s that covers the whole change; two
    // would end at 0.1 s, in the middle of it.
    test.Step(3);  // 0.125 s
    ExpectNear(target.LocalScale(), {c.pressed, c.pressed, c.pressed});
    scale.OnPointerUp(pointer);
    test.Step(3);
    ExpectNear(target.LocalScale(), {c.released, c.released, c.released});
    if (c.separateTarget) {
      // Only the chosen target may change; the button that received the press keeps its own scale.
      EXPECT_EQ(own.LocalScale(), (Vector3{2.0f, 2.0f, 2.0f}));
    }
  }
}

// Each release gets one step of 0.05 s, too short to shrink back, so the next press finds the
// element still larger than 1. Growth has to be measured from the resting scale: taken from the
// current one, every tap would end above 1.125.
TEST(ButtonScaleTest, QuickTapsDoNotMakeTheElementCreep) {
  Testing::TestScene test{0.05};
  Engine::SceneObject& object = test.Create("button");
  auto& rect = object.AddComponent<Engine::RectTransform>();
  object.AddComponent<Engine::Button>();
  auto& scale = object.AddComponent<Framework::UI::ButtonScale>();
  Engine::PointerEventData pointer;
  for (int tap = 0; tap < 3; ++tap) {
    scale.OnPointerDown(pointer);
    test.Step(3);
    ExpectNear(rect.LocalScale(), {1.125f, 1.125f, 1.125f});
    scale.OnPointerUp(pointer);
    test.Step();  // pressed again while still shrinking
  }
  // With the step inside the loop, the last release now has 0.2 s, enough to return to exactly 1.
  test.Step(3);
  EXPECT_EQ(rect.LocalScale(), Vector3::One);
}

}  // namespace
