/*
 * Tests the pair of functions that map a slider position to a share of a range along an
 * exponential curve and back. Both clamp their input to 0 to 1 first, and both need a degree above
 * 1; with any other degree they log one error and return the clamped input unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/Utils/MathUtils.h"
#include "tests/support/TestScene.h"

namespace {

using Common::Scripts::Utils::MathUtils;

constexpr float kSkew = 13.0f;

// Slider position and the share of the range it stands for with the app's skewing degree 13.
struct CurveCase {
  float slider;
  float scaled;
};

TEST(MathUtilsTest, ScalePercentageFollowsTheExponentialCurveAndInverts) {
  // The values match (13^x - 1) / 12: at 0.5 the root of 13 is about 3.6056, and 2.6056 / 12 gives
  // 0.2171.
  const CurveCase cases[] = {{0.0f, 0.0f}, {0.25f, 0.0749f}, {0.5f, 0.2171f}, {0.75f, 0.4872f}, {1.0f, 1.0f}};
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.slider);
    const float scaled = MathUtils::ScalePercentage(c.slider, kSkew);
    EXPECT_NEAR(scaled, c.scaled, 1e-4f);
    EXPECT_NEAR(MathUtils::ScalePercentageInverse(scaled, kSkew), c.slider, 1e-5f);
    // The table is rounded to four decimals and the inverse magnifies that error, most of all near
    // zero, so this check allows more than the round trip above.
    EXPECT_NEAR(MathUtils::ScalePercentageInverse(c.scaled, kSkew), c.slider, 5e-4f);
  }
  // The ends are exact.
  EXPECT_EQ(MathUtils::ScalePercentage(0.0f, kSkew), 0.0f);
  EXPECT_EQ(MathUtils::ScalePercentage(1.0f, kSkew), 1.0f);
  EXPECT_EQ(MathUtils::ScalePercentageInverse(0.0f, kSkew), 0.0f);
  EXPECT_EQ(MathUtils::ScalePercentageInverse(1.0f, kSkew), 1.0f);
}

TEST(MathUtilsTest, InputOutsideZeroToOneIsClampedFirst) {
  struct Case {
    float input;
    float expected;
  } cases[] = {{-0.5f, 0.0f}, {-100.0f, 0.0f}, {1.5f, 1.0f}, {42.0f, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    // Both directions share one expected value, because the clamped ends 0 and 1 map to
    // themselves.
    EXPECT_EQ(MathUtils::ScalePercentage(c.input, kSkew), c.expected);
    EXPECT_EQ(MathUtils::ScalePercentageInverse(c.input, kSkew), c.expected);
  }
}

TEST(MathUtilsTest, ADegreeOfOneOrLessLogsItsErrorAndReturnsTheClampedInput) {
  // The expected value is the clamped input, so 1.5 gives 1 even with a bad degree. The two
  // functions word their messages differently, hence two lines per case.
  struct Case {
    float input;
    float degree;
    float expected;
    std::string scaleLine;
    std::string inverseLine;
  } cases[] = {
      {0.3f, 1.0f, 0.3f, "ScalePercentage Must have a skewingDegree value > 1: 1",
       "ScalePercentageInverse Must have a originalSkewingDegree value > 1: 1"},
      {0.75f, 0.5f, 0.75f, "ScalePercentage Must have a skewingDegree value > 1: 0.5",
       "ScalePercentageInverse Must have a originalSkewingDegree value > 1: 0.5"},
      {1.5f, -2.0f, 1.0f, "ScalePercentage Must have a skewingDegree value > 1: -2",
       "ScalePercentageInverse Must have a originalSkewingDegree value > 1: -2"},
      {-0.25f, 0.0f, 0.0f, "ScalePercentage Must have a skewingDegree value > 1: 0",
       "ScalePercentageInverse Must have a originalSkewingDegree value > 1: 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scaleLine);
    Testing::TestScene scene;
    EXPECT_EQ(MathUtils::ScalePercentage(c.input, c.degree), c.expected);
    EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Error), std::vector<std::string>{c.scaleLine});
    // Cleared between the calls so that the entry count at the end covers the inverse alone.
    scene.Log().Clear();
    EXPECT_EQ(MathUtils::ScalePercentageInverse(c.input, c.degree), c.expected);
    EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Error), std::vector<std::string>{c.inverseLine});
    EXPECT_EQ(scene.Log().Entries().size(), 1u);
  }
}

TEST(MathUtilsTest, AValidDegreeLogsNothing) {
  Testing::TestScene scene;
  // The bound is strict, and a degree just above 1 already counts as valid.
  MathUtils::ScalePercentage(0.5f, 1.0001f);
  MathUtils::ScalePercentageInverse(0.5f, 1.0001f);
  EXPECT_TRUE(scene.Log().Entries().empty());
}

}  // namespace
