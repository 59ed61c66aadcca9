/*
 * Tests the smoothing interpolators for floats, angles, Euler angles and vectors against a
 * hand-driven clock. A test sets a target, advances one frame and reads Value(), which is itself
 * what moves the interpolator, by the frame time current at that moment. The number and order of
 * reads therefore matter as much as the frames. Expected values come from Mathf::SmoothDamp, from
 * a second interpolator, or from literals worked out for a frame of 0.1 s.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "app/Common/Scripts/Framework/AngleSDInterpolator.h"
#include "app/Common/Scripts/Framework/EulerAnglesSDInterpolator.h"
#include "app/Common/Scripts/Framework/FloatSDInterpolator.h"
#include "app/Common/Scripts/Framework/SDInterpolatorGeneric.h"
#include "app/Common/Scripts/Framework/Vector2SDInterpolator.h"
#include "app/Common/Scripts/Framework/Vector3SDInterpolator.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Mathf.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

namespace {

using Engine::Vector2;
using Engine::Vector3;
using Framework::AngleSDInterpolator;
using Framework::EulerAnglesSDInterpolator;
using Framework::FloatSDInterpolator;
using Framework::Vector2SDInterpolator;
using Framework::Vector3SDInterpolator;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();
// The literal results below hold for this frame length only; changing it means working them out
// again.
constexpr float kFrame = 0.1f;

class SDInterpolatorTest : public testing::Test {
 protected:
  SDInterpolatorTest() { Engine::Time::SetClock(clock); }
  // The clock is global state, so a real one is put back for whatever runs next in the process.
  ~SDInterpolatorTest() override { Engine::Time::SetClock(std::make_shared<Engine::SystemClock>()); }

  void NextFrame(double seconds = kFrame) {
    // The clock moves first, so that the frame begun next sees the added time as its length.
    clock->Advance(seconds);
    Engine::Time::BeginFrame();
  }

  std::shared_ptr<Engine::ManualClock> clock = std::make_shared<Engine::ManualClock>();
};

TEST_F(SDInterpolatorTest, StartsAtZeroWithTheGivenSettings) {
  FloatSDInterpolator interpolator(0.5f, kNoLimit, true);
  EXPECT_EQ(interpolator.smoothTime, 0.5f);
  EXPECT_EQ(interpolator.maxSpeed, kNoLimit);
  EXPECT_TRUE(interpolator.unscaledTime);
  EXPECT_EQ(interpolator.targetValue, 0.0f);
  NextFrame();
  EXPECT_EQ(interpolator.Value(), 0.0f);
}

TEST_F(SDInterpolatorTest, EachReadTakesOneStep) {
  FloatSDInterpolator interpolator(1.0f, kNoLimit, false);
  interpolator.targetValue = 10.0f;
  NextFrame();
  // Carried by reference from the first step into the second, so the second matches only if the
  // interpolator keeps its velocity between reads.
  float velocity = 0.0f;
  const float first = Engine::Mathf::SmoothDamp(0.0f, 10.0f, velocity, 1.0f, kNoLimit, kFrame);
  const float second = Engine::Mathf::SmoothDamp(first, 10.0f, velocity, 1.0f, kNoLimit, kFrame);
  EXPECT_FLOAT_EQ(interpolator.Value(), first);
  // Read twice in one frame, it moves twice.
  EXPECT_FLOAT_EQ(interpolator.Value(), second);
}

TEST_F(SDInterpolatorTest, WithoutASpeedLimitTheChangeIsNeverCut) {
  FloatSDInterpolator free(1.0f, kNoLimit, false);
  FloatSDInterpolator limited(1.0f, 1.0f, false);
  free.targetValue = limited.targetValue = 1000.0f;
  NextFrame();
  // The free step is proportional to the distance; a limit of 1 unit/s over 1 s of smoothing caps it.
  EXPECT_NEAR(free.Value(), 17.2634f, 1e-2f);
  // From rest, one frame covers about 1.72634 % of the distance: 1000 gives 17.2634. The limit
  // cuts the distance to 1 * 1 = 1, which gives 0.0172634.
  EXPECT_NEAR(limited.Value(), 0.0172634f, 1e-5f);
}

TEST_F(SDInterpolatorTest, SmoothTimeZeroPracticallyJumps) {
  FloatSDInterpolator interpolator(0.0f, kNoLimit, false);
  interpolator.targetValue = 10.0f;
  NextFrame();
  EXPECT_NEAR(interpolator.Value(), 10.0f, 1e-4f);
}

TEST_F(SDInterpolatorTest, AngleTurnsTheShortWayWithoutWrapping) {
  AngleSDInterpolator interpolator(0.5f, kNoLimit, false);
  interpolator.SetInstantValue(350.0f);
  interpolator.targetValue = 10.0f;
  float previous = 350.0f;
  // Sixty frames are 6 s, twelve smooth times, enough to settle. The short way from 350 to 10 is
  // 20 degrees upwards, so the value ends at 370 and must neither fall back nor overshoot.
  for (int frame = 0; frame < 60; ++frame) {
    NextFrame();
    const float value = interpolator.Value();
    ASSERT_GE(value, previous) << frame;
    ASSERT_LE(value, 370.0f) << frame;
    previous = value;
  }
  EXPECT_NEAR(previous, 370.0f, 1e-2f);
}

TEST_F(SDInterpolatorTest, EulerAnglesTurnEachAxisOnItsOwn) {
  EulerAnglesSDInterpolator interpolator(0.5f, kNoLimit, false);
  interpolator.SetInstantValue(Vector3(350.0f, 10.0f, 90.0f));
  interpolator.targetValue = Vector3(10.0f, 350.0f, 90.0f);
  NextFrame();
  // Created after the frame began, yet comparable, because a step uses the frame's length and not
  // the interpolator's age.
  AngleSDInterpolator up(0.5f, kNoLimit, false);
  up.SetInstantValue(350.0f);
  up.targetValue = 10.0f;
  const float expectedUp = up.Value();
  const Vector3 value = interpolator.Value();
  EXPECT_FLOAT_EQ(value.x, expectedUp);
  // The y axis makes the mirrored turn, from 10 down by 20 degrees, so it has moved by the same
  // amount the other way: 10 - (up - 350) = 360 - up.
  EXPECT_NEAR(value.y, 360.0f - expectedUp, 1e-4f);
  EXPECT_FLOAT_EQ(value.z, 90.0f);
}

TEST_F(SDInterpolatorTest, VectorsLimitTheLengthOfTheChange) {
  Vector3SDInterpolator three(1.0f, 1.0f, false);
  Vector2SDInterpolator two(1.0f, 1.0f, false);
  three.targetValue = Vector3(3.0f, 4.0f, 0.0f);
  two.targetValue = Vector2(3.0f, 4.0f);
  NextFrame();
  const Vector3 step3 = three.Value();
  const Vector2 step2 = two.Value();
  // The distance (3, 4) has length 5 and is cut to length 1, (0.6, 0.8), before the step of
  // 0.0172634 is applied. Limiting each axis separately would give x and y the same value.
  EXPECT_NEAR(step3.x, 0.010358f, 1e-5f);
  EXPECT_NEAR(step3.y, 0.013811f, 1e-5f);
  EXPECT_EQ(step3.z, 0.0f);
  EXPECT_FLOAT_EQ(step2.x, step3.x);
  EXPECT_FLOAT_EQ(step2.y, step3.y);
}

TEST_F(SDInterpolatorTest, InstantValueJumpsWithoutMotion) {
  FloatSDInterpolator interpolator(1.0f, kNoLimit, false);
  interpolator.targetValue = 10.0f;
  NextFrame();
  // Read only for its effect: this step builds up the velocity that the jump has to discard.
  interpolator.Value();
  interpolator.SetInstantValue(4.0f);
  EXPECT_EQ(interpolator.targetValue, 4.0f);
  NextFrame();
  // No velocity is left over from before the jump.
  EXPECT_EQ(interpolator.Value(), 4.0f);
}

TEST_F(SDInterpolatorTest, ResetAndTargetRestartsAtRest) {
  FloatSDInterpolator interpolator(1.0f, kNoLimit, false);
  interpolator.targetValue = 10.0f;
  NextFrame();
  interpolator.Value();

  // A negative smooth time keeps the current one, here 1. The fresh interpolator is given 1
  // outright and has no past motion, so equal first steps show that the old velocity is gone.
  interpolator.ResetAndTarget(2.0f, 12.0f, -1.0f);
  EXPECT_EQ(interpolator.smoothTime, 1.0f);
  EXPECT_EQ(interpolator.targetValue, 12.0f);
  FloatSDInterpolator fresh(1.0f, kNoLimit, false);
  fresh.ResetAndTarget(2.0f, 12.0f, 1.0f);
  EXPECT_FLOAT_EQ(interpolator.Value(), fresh.Value());

  // Zero is a real setting and is stored; it does not mean "keep" as a negative one does.
  interpolator.ResetAndTarget(0.0f, 1.0f, 0.0f);
  EXPECT_EQ(interpolator.smoothTime, 0.0f);
}

TEST_F(SDInterpolatorTest, TheGenericBaseNeverMoves) {
  Framework::SDInterpolatorGeneric<float> interpolator(0.1f, kNoLimit, false);
  interpolator.ResetAndTarget(1.0f, 5.0f, -1.0f);
  // Ten frames are ten times the smooth time of 0.1 s, ample for a moving interpolator to leave 1
  // for 5.
  for (int frame = 0; frame < 10; ++frame) {
    NextFrame();
    EXPECT_EQ(interpolator.Value(), 1.0f);
  }
}

TEST_F(SDInterpolatorTest, ScaledOrUnscaledTime) {
  FloatSDInterpolator scaled(1.0f, kNoLimit, false);
  FloatSDInterpolator unscaled(1.0f, kNoLimit, true);
  scaled.targetValue = unscaled.targetValue = 10.0f;
  Engine::Time::SetTimeScale(0.0f);
  NextFrame();
  // A paused game holds the scaled value; the unscaled one moves with real time.
  EXPECT_EQ(scaled.Value(), 0.0f);
  EXPECT_NEAR(unscaled.Value(), 0.172634f, 1e-5f);

  Engine::Time::SetTimeScale(0.5f);
  NextFrame(0.2);
  // Half of 0.2 s is 0.1 s of scaled time. The paused read left the value at zero and no velocity,
  // so this equals a first step from rest: 10 * 0.0172634.
  EXPECT_NEAR(scaled.Value(), 0.172634f, 1e-5f);
}

}  // namespace
