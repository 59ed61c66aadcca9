/*
 * Tests a frame counter that is fed one frame duration at a time and reports two rates. One is the
 * frames divided by the time of the last completed interval and holds still until the next
 * interval completes; the other is smoothed and moves with each frame of positive duration. The
 * total frame count runs on across intervals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/Common/Scripts/Utils/FpsCounter.h"
#include "engine/core/Format.h"
#include "engine/core/Mathf.h"

namespace {

using Common::Scripts::Utils::FpsCounter;

TEST(FpsCounterTest, AnIntervalCompletesAndStartsOver) {
  FpsCounter counter(0.5f, 0.2f);
  // Eighths of a second add up exactly in floating point: three frames make 0.375 s, short of the
  // interval, and the fourth makes 0.5 s, so 4 / 0.5 = 8.
  for (int frame = 1; frame <= 3; ++frame) counter.Update(0.125f);
  EXPECT_EQ(counter.CurrentFps(), 0.0f);
  counter.Update(0.125f);
  EXPECT_EQ(counter.CurrentFps(), 8.0f);
  EXPECT_EQ(counter.TotalFrameCountSinceStart(), 4);

  // Frames and time count from zero again: a slower second interval shows its own rate.
  counter.Update(0.25f);
  EXPECT_EQ(counter.CurrentFps(), 8.0f);
  counter.Update(0.25f);
  EXPECT_EQ(counter.CurrentFps(), 4.0f);
  EXPECT_EQ(counter.TotalFrameCountSinceStart(), 6);
}

TEST(FpsCounterTest, ALongFrameCompletesTheIntervalAndCarriesTheRest) {
  FpsCounter counter(0.3f, 0.2f);
  // The rate uses the time that really passed, 0.7 s, not the 0.3 s interval. Two intervals fit
  // into it, which leaves 0.7 - 0.6 = 0.1 s.
  counter.Update(0.7f);
  EXPECT_NEAR(counter.CurrentFps(), 1.0f / 0.7f, 1e-4f);
  // About 0.1 s carried: a 0.25 s frame completes the next interval, one frame in 0.35 s.
  counter.Update(0.25f);
  EXPECT_NEAR(counter.CurrentFps(), 1.0f / 0.35f, 1e-3f);
}

TEST(FpsCounterTest, SmoothedRateRisesFromZero) {
  FpsCounter counter(0.3f, 0.2f);
  EXPECT_EQ(counter.SmoothedFps(), 0.0f);
  // Each frame closes a fifth of the gap to 60: 0 + 0.2 * 60 = 12, then 12 + 0.2 * 48 = 21.6. The
  // threshold of 30 is passed at the fourth value.
  const float expected[] = {12.0f, 21.6f, 29.28f, 35.424f};
  for (const float rate : expected) {
    counter.Update(1.0f / 60.0f);
    EXPECT_NEAR(counter.SmoothedFps(), rate, 1e-3f);
    EXPECT_EQ(counter.IsSmoothedFpsBelowThreshold(30.0f), rate < 30.0f) << rate;
  }
  for (int frame = 0; frame < 100; ++frame) counter.Update(1.0f / 60.0f);
  EXPECT_NEAR(counter.SmoothedFps(), 60.0f, 1e-3f);
}

TEST(FpsCounterTest, AFrameWithoutDurationCountsButKeepsTheSmoothedRate) {
  FpsCounter counter(0.5f, 0.2f);
  counter.Update(0.0f);
  EXPECT_EQ(counter.SmoothedFps(), 0.0f);
  for (int frame = 0; frame < 100; ++frame) counter.Update(0.02f);
  const float settled = counter.SmoothedFps();
  // Dividing by such a duration would give an infinite or negative rate, so these frames only
  // raise the total: 1 + 100 + 2 = 103.
  counter.Update(0.0f);
  counter.Update(-0.01f);
  EXPECT_EQ(counter.SmoothedFps(), settled);
  EXPECT_TRUE(std::isfinite(counter.SmoothedFps()));
  EXPECT_EQ(counter.TotalFrameCountSinceStart(), 103);
  counter.Update(0.02f);
  EXPECT_NEAR(counter.SmoothedFps(), 50.0f, 1e-3f);
}

TEST(FpsCounterTest, WithoutAPositiveIntervalEveryFrameIsOne) {
  FpsCounter counter(0.0f, 0.2f);
  counter.Update(0.5f);
  EXPECT_EQ(counter.CurrentFps(), 2.0f);
  counter.Update(0.25f);
  EXPECT_EQ(counter.CurrentFps(), 4.0f);
}

TEST(FpsCounterTest, ARateThatIsNotANumberIsNotBelowAnyThreshold) {
  FpsCounter counter(0.3f, std::numeric_limits<float>::quiet_NaN());
  counter.Update(0.02f);
  EXPECT_TRUE(std::isnan(counter.SmoothedFps()));
  // Comparisons with NaN are false, so the counter reports no low rate.
  EXPECT_FALSE(counter.IsSmoothedFpsBelowThreshold(30.0f));
}

TEST(FpsCounterTest, LabelRoundsHalvesToEven) {
  // A half goes to the even neighbour: 59.5 gives 60 but 58.5 gives 58.
  const struct {
    float rate;
    const char* label;
  } cases[] = {{59.5f, "60 fps"}, {58.5f, "58 fps"}, {59.6f, "60 fps"}, {29.4f, "29 fps"}, {0.0f, "0 fps"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::Format("{0:0.} fps", Engine::Mathf::RoundToEven(c.rate)), c.label) << c.rate;
  }
}

}  // namespace
