/*
 * Checks the easing curves against known values, then runs tweens through a test scene whose
 * frames last a quarter of a second, which is exact in binary floating point. A tween first waits
 * out its delay, then passes eased values to its setter on each step, calls the update callback
 * and, after the last value, the completion callback. Killing it, destroying its target or a
 * throwing callback ends it before completion. The tests count these calls frame by frame, so
 * changing the frame length changes nearly all expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestScene.h"

namespace {

using Engine::Ease;
using Engine::Tweens;

struct EaseCase {
  Ease ease;
  float t;
  double expected;
};

TEST(EaseTest, CurvesAtKnownPoints) {
  // The InSine value at one half, 1 - cos(pi / 4). The InOutSine case uses half of it, since at
  // 0.25 that curve is midway through its first half.
  const double q = (1.0 - std::cos(std::numbers::pi / 4.0));
  // The mirrored curves can be checked against each other: InBounce at 0.5 is 1 - 0.765625 =
  // 0.234375. The last two rows sample OutBounce in other arcs than the one reached at 0.5. Unset
  // is expected to match OutQuad.
  const EaseCase cases[] = {
      {Ease::Unset, 0.5f, 0.75},
      {Ease::Linear, 0.3f, 0.3},
      {Ease::InSine, 0.5f, q},
      {Ease::OutSine, 0.5f, std::sin(std::numbers::pi / 4.0)},
      {Ease::InOutSine, 0.25f, q / 2.0},
      {Ease::InQuad, 0.5f, 0.25},
      {Ease::OutQuad, 0.5f, 0.75},
      {Ease::InOutQuad, 0.25f, 0.125},
      {Ease::InOutQuad, 0.75f, 0.875},
      {Ease::InCubic, 0.5f, 0.125},
      {Ease::OutCubic, 0.5f, 0.875},
      {Ease::InOutCubic, 0.25f, 0.0625},
      {Ease::InQuart, 0.5f, 0.0625},
      {Ease::OutQuart, 0.5f, 0.9375},
      {Ease::InOutQuart, 0.25f, 0.03125},
      {Ease::InQuint, 0.5f, 0.03125},
      {Ease::OutQuint, 0.5f, 0.96875},
      {Ease::InOutQuint, 0.75f, 0.984375},
      {Ease::InExpo, 0.5f, 0.03125},
      {Ease::OutExpo, 0.5f, 0.96875},
      {Ease::InOutExpo, 0.25f, 0.015625},
      {Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
      {Ease::InOutCirc, 0.25f, (1.0 - std::sqrt(0.75)) / 2.0},
      {Ease::InElastic, 0.5f, -0.015625},
      {Ease::OutElastic, 0.5f, 1.015625},
      {Ease::InOutElastic, 0.25f, 0.0119694444},
      {Ease::InBack, 0.5f, -0.0876975},
      {Ease::OutBack, 0.5f, 1.0876975},
      {Ease::InOutBack, 0.25f, -0.09968184375},
      {Ease::InBounce, 0.5f, 0.234375},
      {Ease::OutBounce, 0.5f, 0.765625},
      {Ease::InOutBounce, 0.25f, 0.1171875},
      {Ease::OutBounce, 0.2f, 7.5625 * 0.04},
      {Ease::OutBounce, 0.9f, 7.5625 * std::pow(0.9 - 2.25 / 2.75, 2) + 0.9375},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << EnumName(c.ease) << " at " << c.t);
    EXPECT_NEAR(Engine::Evaluate(c.ease, c.t), c.expected, 1e-6);
  }
}

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndClampsItsProgress) {
  // Walks the enum by number and relies on InOutBounce being the last value; a curve added after
  // it is not covered until this bound moves.
  for (int i = 0; i <= static_cast<int>(Ease::InOutBounce); ++i) {
    const auto ease = static_cast<Ease>(i);
    SCOPED_TRACE(EnumName(ease));
    EXPECT_EQ(Engine::Evaluate(ease, 0.0f), 0.0f);
    // Compared exactly, not with a tolerance, because a finished tween has to land on its end
    // value.
    EXPECT_EQ(Engine::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Engine::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Engine::Evaluate(ease, 1.5f), 1.0f);
  }
  EXPECT_EQ(EnumName(Ease::InOutQuint), "InOutQuint");
  // Pins the number as well as the name, so inserting a curve before this one fails here.
  EXPECT_EQ(static_cast<int>(Ease::InOutQuint), 16);
  // A number outside the enum falls back to the same result as Unset, 0.75 at one half.
  EXPECT_NEAR(Engine::Evaluate(static_cast<Ease>(99), 0.5f), 0.75f, 1e-6);
}

// An empty component that serves as the target owning the tweens, so they can be killed or
// destroyed with it.
class Holder : public Engine::Component {};

class TweenTest : public testing::Test {
 protected:
  // The time scale is global, so it is put back here, where it also happens after a failed
  // assertion.
  ~TweenTest() override { Engine::Time::SetTimeScale(1.0f); }

  // Must stay the first member: holder and tweens are initialised from it and refer to objects
  // inside its scene.
  Testing::TestScene test{0.25};
  Holder& holder = test.Create("holder").AddComponent<Holder>();
  Tweens& tweens = test.Scene().Service<Tweens>();
};

TEST_F(TweenTest, WaitsForItsDelayThenEasesAndCompletesOnce) {
  std::vector<float> values;
  int updates = 0;
  int completions = 0;
  Engine::Ref<Engine::Tween> tween =
      Tweens::Float(holder, 0.0f, 10.0f, 1.0f, [&](float v) { values.push_back(v); })
          .SetDelay(0.5f)
          .SetEase(Ease::Linear)
          .OnUpdate([&] { ++updates; })
          .OnComplete([&] { ++completions; });
  // At 0.25 s the delay of 0.5 s is still running, so the setter has not been called at all.
  test.Step();
  EXPECT_TRUE(values.empty());
  test.Step(5);  // 0.5 s of delay, then four quarters of the duration
  // The frame on which the delay ends writes the start value, and the four frames after it write
  // the quarters, which makes five values.
  EXPECT_EQ(values, (std::vector<float>{0.0f, 2.5f, 5.0f, 7.5f, 10.0f}));
  EXPECT_EQ(updates, 5);
  EXPECT_EQ(completions, 1);
  // The reference reads null once the tween has completed.
  EXPECT_FALSE(tween);
  test.Step(4);
  EXPECT_EQ(values.size(), 5u);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TweenTest, ValuesFollowTheCurvePastTheEndsAndAreNotRounded) {
  float overshoot = 0.0f;
  float fine = 0.0f;
  Tweens::Float(holder, 0.0f, 100.0f, 0.5f, [&](float v) { overshoot = v; }).SetEase(Ease::OutBack);
  Tweens::Float(test.Scene(), 0.0f, 1.0f, 1.0f, [&](float v) { fine = v; }).SetEase(Ease::Linear);
  test.Step();
  // Halfway through, OutBack gives 1.0876975, and 100 times that lies beyond the end value. The
  // setter must receive it unclamped.
  EXPECT_NEAR(overshoot, 108.76975f, 1e-3f);
  EXPECT_FLOAT_EQ(fine, 0.25f);
  test.Step();
  // The overshoot is gone on the last step, which delivers exactly the end value.
  EXPECT_EQ(overshoot, 100.0f);
}

TEST_F(TweenTest, KillingStopsWithoutCompletingAlsoFromInsideACallback) {
  Holder& other = test.Create("other").AddComponent<Holder>();
  int writes = 0;
  int completions = 0;
  float otherValue = 0.0f;
  Tweens::Float(holder, 0.0f, 1.0f, 1.0f, [&](float) { ++writes; }).OnComplete([&] { ++completions; });
  Tweens::Float(holder, 0.0f, 1.0f, 2.0f, [&](float) { ++writes; }).OnComplete([&] { ++completions; });
  Tweens::Float(other, 0.0f, 1.0f, 0.5f, [&](float v) { otherValue = v; }).OnComplete([&] { ++completions; });
  test.Step();
  // The result is the number of tweens stopped, so asking again gives 0.
  EXPECT_EQ(Tweens::KillTweensOf(holder), 2);
  EXPECT_EQ(Tweens::KillTweensOf(holder), 0);
  test.Step(8);
  // One write from each of the two killed tweens, both from the step before the kill. The tween on
  // the other component goes on and provides the single completion.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(otherValue, 1.0f);
  EXPECT_EQ(completions, 1);

  // Its last step kills it from its own update callback: it does not complete.
  Tweens::Float(holder, 0.0f, 1.0f, 0.25f, [](float) {
  }).OnUpdate([&] {
      // The duration equals one frame, so this update callback runs on the final step, after the
      // setter and before completion would be reported.
      Tweens::KillTweensOf(holder);
    }).OnComplete([&] { ++completions; });
  test.Step(3);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ATweenStartedInACompletionRunsFromTheNextFrame) {
  std::vector<float> values;
  Tweens::Float(holder, 0.0f, 1.0f, 0.25f, [&](float v) { values.push_back(v); }).OnComplete([&] {
    Tweens::Float(holder, 10.0f, 20.0f, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
  });
  test.Step(4);
  // The first tween finishes on frame one. The new one is not stepped in that frame, and on the
  // next it has already advanced a quarter second of its half, giving 15 and never the start value
  // 10.
  EXPECT_EQ(values, (std::vector<float>{1.0f, 15.0f, 20.0f}));
}

TEST_F(TweenTest, ATweenOfADestroyedTargetEndsSilently) {
  int writes = 0;
  int completions = 0;
  Tweens::Float(holder, 0.0f, 1.0f, 1.0f, [&](float) { ++writes; }).OnComplete([&] { ++completions; });
  Tweens::Float(holder, 0.0f, 1.0f, 1.0f, [&](float) { ++writes; }).SetDelay(0.5f).OnComplete([&] {
    ++completions;
  });
  test.Step();
  // One tween is midway and the other still in its delay, so both states are covered when the
  // target goes away.
  Engine::DestroyImmediate(holder.Owner());
  test.Step(8);
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tweens.ActiveCount(), 0);
  // Losing the target is an ordinary end for a tween and must not log anything.
  EXPECT_TRUE(test.Log().Entries().empty());
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
  float scaled = 0.0f;
  float unscaled = 0.0f;
  Tweens::Float(holder, 0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tweens::Float(holder, 0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUnscaledTime(true)
      .SetDelay(0.25f);
  Engine::Time::SetTimeScale(0.0f);
  // The delay counts unscaled time too: the first frame ends it, and the next two cover the half
  // second while the scaled tween stands still.
  test.Step(3);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
  Engine::Time::SetTimeScale(2.0f);
  // At double speed one frame counts as 0.5 s, the full duration of the scaled tween.
  test.Step();
  EXPECT_EQ(scaled, 1.0f);
}

TEST_F(TweenTest, TransformTweensStartFromWhereTheTargetIsWhenTheDelayEnds) {
  auto& rect = test.Create("rect").AddComponent<Engine::RectTransform>();
  rect.SetAnchoredPosition({100.0f, 7.0f});
  Tweens::AnchoredX(rect, 300.0f, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  auto& scaled = test.Create("scaled").GetTransform();
  Tweens::LocalScale(scaled, {3.0f, 3.0f, 1.0f}, 0.5f).SetDelay(0.25f).SetEase(Ease::Linear);
  float read = 0.0f;
  float written = -1.0f;
  Tweens::Float(
      holder, [&] { return read; }, [&](float v) { written = v; }, 10.0f, 0.5f)
      .SetDelay(0.25f)
      .SetEase(Ease::Linear);
  // Moved after the tweens were created but before their delay ends. Starting from 200 gives 250
  // halfway to 300; a start captured at creation would give 200.
  rect.SetAnchoredPosition({200.0f, 7.0f});
  read = 4.0f;
  test.Step(2);
  EXPECT_EQ(rect.AnchoredPosition(), (Engine::Vector2{250.0f, 7.0f}));
  EXPECT_EQ(scaled.LocalScale(), (Engine::Vector3{2.0f, 2.0f, 1.0f}));
  // The getter is read when the delay ends as well: halfway from 4 to 10 is 7, while the earlier 0
  // would lead to 5.
  EXPECT_EQ(written, 7.0f);
  EXPECT_EQ(Tweens::KillTweensOf(rect), 1);
  test.Step(2);
  // The killed tween leaves the position where it was and does not jump to the end, while the
  // scale tween runs on to 3.
  EXPECT_EQ(rect.AnchoredPosition().x, 250.0f);
  EXPECT_EQ(scaled.LocalScale(), (Engine::Vector3{3.0f, 3.0f, 1.0f}));
}

TEST_F(TweenTest, AFailingCallbackIsLoggedAndEndsOnlyItsTween) {
  float value = 0.0f;
  Tweens::Float(holder, 0.0f, 1.0f, 1.0f, [](float) { throw std::runtime_error("broken setter"); });
  Tweens::Float(holder, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; });
  test.Step(3);
  EXPECT_EQ(value, 1.0f);
  // Three frames but one log line, because the tween is dropped at its first exception and not
  // called again.
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception).size(), 1u);
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

}  // namespace
