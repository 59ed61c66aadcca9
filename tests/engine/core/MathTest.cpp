/*
 * Checks the engine's value types and scalar maths against hand-worked numbers, with no scene or
 * clock. Most tests run a table of cases in a loop and name the failing row through a trace or a
 * streamed value. Results that pass through trigonometry or exponentials are compared within a
 * tolerance, while plain arithmetic is compared exactly. Rotations are judged either by angles
 * that ignore full turns or by what they do to a vector, since different angles can describe one
 * rotation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace {

using Engine::Quaternion;
using Engine::Vector2;
using Engine::Vector3;
namespace Mathf = Engine::Mathf;

// Passed as the maximum speed, this leaves a SmoothDamp step unlimited.
constexpr float kInfinity = Mathf::Infinity;

// The tolerance applies to each component on its own, not to the distance. A failure is reported
// at these lines rather than at the caller's, so looping callers set a trace first.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The difference of two angles in degrees, ignoring full turns.
float AngleApart(float a, float b) {
  // DeltaAngle is signed and takes the short way round, so 359.9995 and 0 count as 0.0005 apart
  // instead of nearly a full turn.
  return std::abs(Mathf::DeltaAngle(a, b));
}

// The picker's conversions: the primaries and a grey at their hues, a hue of 1 wrapping to red, and
// every colour coming back from its own hue, saturation and value.
TEST(ColorTest, HsvConversionsMatchTheirColoursAndComeBack) {
  struct Case {
    Engine::Color rgb;
    float h, s, v;
  };
  // The last row makes the hue wrap: red is largest and blue exceeds green by half the range,
  // giving -0.5 / 6 = -1/12, which must come out as 11/12. Grey has no hue of its own and is
  // expected to report 0.
  const Case cases[] = {
      {{1, 0, 0}, 0.0f, 1.0f, 1.0f},           {{0, 1, 0}, 1.0f / 3, 1.0f, 1.0f},
      {{0, 0, 1}, 2.0f / 3, 1.0f, 1.0f},       {{0.5f, 0.5f, 0.5f}, 0.0f, 0.0f, 0.5f},
      {{0.25f, 0.5f, 0.5f}, 0.5f, 0.5f, 0.5f}, {{1, 0, 0.5f}, 11.0f / 12, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // Starting at -1, outside the range of all three outputs, makes a value that was never written
    // fail.
    float h = -1, s = -1, v = -1;
    Engine::Color::RGBToHSV(c.rgb, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-5f);
    EXPECT_NEAR(s, c.s, 1e-5f);
    EXPECT_NEAR(v, c.v, 1e-5f);
    // Uses the values just computed, not the table's, so this is a true round trip.
    const Engine::Color back = Engine::Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
    EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
    EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
  }
  EXPECT_EQ(Engine::Color::HSVToRGB(1.0f, 1.0f, 1.0f), (Engine::Color{1, 0, 0}));
}

// Every pitch here lies within 90 degrees of level, because a steeper one comes back as a
// different but equal triple: 100 returns as 80 with yaw and roll each turned by 180. 89 and 271
// sit one degree from the poles.
TEST(QuaternionTest, EulerAnglesComeBackFromEuler) {
  const Vector3 angles[] = {{0, 0, 0},      {10, 20, 30},   {350, 45, 300}, {80, 190, 5},
                            {280, 270, 90}, {45, 359, 180}, {89, 10, 20},   {271, 200, 359}};
  for (const Vector3& a : angles) {
    SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
    const Vector3 back = Quaternion::Euler(a).EulerAngles();
    EXPECT_LT(AngleApart(back.x, a.x), 1e-3f);
    EXPECT_LT(AngleApart(back.y, a.y), 1e-3f);
    EXPECT_LT(AngleApart(back.z, a.z), 1e-3f);
    // AngleApart accepts angles a full turn off, so the range from 0 up to but not including 360
    // needs its own check.
    for (const float c : {back.x, back.y, back.z}) {
      EXPECT_GE(c, 0.0f);
      EXPECT_LT(c, 360.0f);
    }
  }
}

TEST(QuaternionTest, EulerAnglesWrapNegativeAndFullTurns) {
  // Each angle is brought into range by one turn: -30 + 360 = 330, 400 - 360 = 40, -90 + 360 =
  // 270.
  ExpectNear(Quaternion::Euler(-30.0f, 400.0f, -90.0f).EulerAngles(), {330.0f, 40.0f, 270.0f}, 1e-3f);
}

TEST(QuaternionTest, EulerAnglesStraightUpOrDownStillDescribeTheRotation) {
  // At a pitch of 90 either way, yaw and roll turn about the same line, so the original pair can't
  // be recovered. Only the rotation rebuilt from the returned angles is compared.
  for (const float pitch : {90.0f, -90.0f}) {
    const Quaternion q = Quaternion::Euler(pitch, 30.0f, 40.0f);
    const Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << pitch;
  }
}

TEST(QuaternionTest, RotatesVectorsTurningZThenXThenY) {
  // The two-angle rows tell the orders apart. For {90, 90, 0}, yawing first would send forward to
  // the right, where the pitch leaves it, giving (1, 0, 0) instead of (0, -1, 0).
  const struct {
    Vector3 euler;
    Vector3 point;
    Vector3 expected;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw right: forward becomes right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch: forward goes down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll: right goes up
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},  // x before y: down stays down
      {{0, 90, 90}, {0, 1, 0}, {0, 0, 1}},   // z before y: up goes left, then forward
      {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
    ExpectNear(Quaternion::Euler(c.euler) * c.point, c.expected);
  }
}

TEST(QuaternionTest, ProductsAndAngles) {
  const Quaternion quarter = Quaternion::Euler(0.0f, 90.0f, 0.0f);
  const Quaternion eighth = Quaternion::Euler(0.0f, 45.0f, 0.0f);
  EXPECT_LT(Quaternion::Angle(eighth * eighth, quarter), 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity, quarter), 90.0f, 1e-3f);
  EXPECT_NEAR(Quaternion::Angle(quarter, Quaternion::Euler(0.0f, -90.0f, 0.0f)), 180.0f, 1e-2f);
  // Exactly zero is required, so a tiny angle left by rounding would fail.
  EXPECT_EQ(Quaternion::Angle(quarter, quarter), 0.0f);
  // b turns first in a * b.
  const Quaternion pitch = Quaternion::Euler(90.0f, 0.0f, 0.0f);
  // Pitch sends forward down and the yaw leaves it there, whereas the opposite order would end at
  // the right, so swapped factors can't pass.
  ExpectNear((quarter * pitch) * Vector3(0, 0, 1), quarter * (pitch * Vector3(0, 0, 1)));
  EXPECT_EQ(Quaternion(), Quaternion::Identity);
}

TEST(VectorTest, Arithmetic) {
  const Vector3 a(1, 2, 3);
  const Vector3 b(4, -5, 6);
  EXPECT_EQ(a + b, Vector3(5, -3, 9));
  EXPECT_EQ(a - b, Vector3(-3, 7, -3));
  EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
  EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));
  EXPECT_EQ(Vector3::Dot(a, b), 12.0f);
  EXPECT_EQ(Vector3::Cross(Vector3(1, 0, 0), Vector3(0, 1, 0)), Vector3(0, 0, 1));
  EXPECT_EQ(Vector3(3, 4, 0).Magnitude(), 5.0f);
  EXPECT_EQ(Vector3::Distance(Vector3::Zero, Vector3(0, 3, 4)), 5.0f);
  ExpectNear(Vector3(0, 3, 4).Normalized(), {0, 0.6f, 0.8f});
  // A vector this short normalizes to zero instead of being scaled up to length 1.
  EXPECT_EQ(Vector3(1e-7f, 0, 0).Normalized(), Vector3::Zero);
  // A factor of 2 is held at 1, so interpolation doesn't run past its end.
  EXPECT_EQ(Vector3::Lerp(Vector3::Zero, Vector3::One, 2.0f), Vector3::One);
  EXPECT_EQ(Vector2::Lerp(Vector2::Zero, Vector2(2, 4), 0.5f), Vector2(1, 2));
  EXPECT_EQ(Vector2(3, 4).SqrMagnitude(), 25.0f);
}

TEST(RectTest, EdgesCenterAndContains) {
  const Engine::Rect r(10, 20, 30, 40);
  EXPECT_EQ(r.XMax(), 40.0f);
  EXPECT_EQ(r.YMax(), 60.0f);
  EXPECT_EQ(r.Center(), Vector2(25, 40));
  // The lower edges belong to the rectangle and the upper ones, x = 40 and y = 60, don't, so a
  // point on a shared edge falls in just one of two neighbours.
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({40, 30}));
  EXPECT_FALSE(r.Contains({20, 60}));
  EXPECT_FALSE(r.Contains({9.9f, 30}));
}

TEST(ColorTest, DefaultIsTransparentBlack) {
  // A default colour has alpha 0, while leaving alpha out of the three-value constructor gives 1.
  EXPECT_EQ(Engine::Color(), Engine::Color::Clear);
  EXPECT_EQ(Engine::Color(1, 1, 1), Engine::Color::White);
  EXPECT_EQ(Engine::Color::Black.a, 1.0f);
}

TEST(MathfTest, SmoothDampSteps) {
  // The speed limit caps the distance worked with at maxSpeed * smoothTime. In the second row that
  // is 1 instead of 10, so both results are a tenth of the free row's. A step that would pass the
  // target lands on it with velocity 0, and a step of no time keeps position and velocity.
  const struct {
    const char* name;
    float current, target, velocity, smoothTime, maxSpeed, deltaTime;
    float expected, expectedVelocity;
  } cases[] = {
      {"free", 0, 10, 0, 1, kInfinity, 0.1f, 0.172634f, 3.275789f},
      {"speed limited", 0, 10, 0, 1, 1, 0.1f, 0.017263f, 0.327579f},
      {"downwards", 10, 0, 0, 0.5f, kInfinity, 0.02f, 9.970529f, -2.954231f},
      {"limited downwards with velocity", 0, -4, -1, 0.25f, 2, 0.05f, -0.064296f, -1.474689f},
      {"would pass the target", 9.99f, 10, 100, 1, kInfinity, 0.1f, 10, 0},
      {"smooth time 0 is 0.0001", 0, 10, 0, 0, kInfinity, 0.1f, 9.999989f, 0.212549f},
      {"no time passes", 0, 10, 2, 0.3f, kInfinity, 0, 0, 2},
      {"on the target it stays", 5, 5, 0, 1, kInfinity, 0.1f, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // SmoothDamp takes the velocity by reference and overwrites it, so each const row needs a
    // working copy.
    float velocity = c.velocity;
    const float result =
        Mathf::SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
    EXPECT_NEAR(result, c.expected, 1e-4f);
    EXPECT_NEAR(velocity, c.expectedVelocity, 1e-4f);
  }
}

TEST(MathfTest, SmoothDampOnVectors) {
  // Limiting shortens the distance of 5 to 1, so the second row holds a fifth of the first. In the
  // last row the sideways velocity of 5 must vanish too once the step stops on the target.
  const struct {
    const char* name;
    Vector3 current, target, velocity;
    float maxSpeed;
    Vector3 expected, expectedVelocity;
  } cases[] = {
      {"free",
       {0, 0, 0},
       {3, 4, 0},
       {0, 0, 0},
       kInfinity,
       {0.051790f, 0.069054f, 0},
       {0.982737f, 1.310315f, 0}},
      // The change is cut to length 1, still pointing at the target.
      {"length limited",
       {0, 0, 0},
       {3, 4, 0},
       {0, 0, 0},
       1,
       {0.010358f, 0.013811f, 0},
       {0.196547f, 0.262063f, 0}},
      {"would pass the target", {0, 0, 0}, {1, 0, 0}, {50, 5, 0}, kInfinity, {1, 0, 0}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Vector3 velocity = c.velocity;
    ExpectNear(Mathf::SmoothDamp(c.current, c.target, velocity, 1.0f, c.maxSpeed, 0.1f), c.expected, 1e-4f);
    ExpectNear(velocity, c.expectedVelocity, 1e-4f);
  }
  Vector2 velocity(0, 0);
  // The same 3-4 distance and limit as the limited row above, so the two-dimensional overload must
  // give the same x and y.
  const Vector2 step = Mathf::SmoothDamp(Vector2(0, 0), Vector2(3, 4), velocity, 1.0f, 1.0f, 0.1f);
  EXPECT_NEAR(step.x, 0.010358f, 1e-4f);
  EXPECT_NEAR(step.y, 0.013811f, 1e-4f);
}

TEST(MathfTest, SmoothDampArrivesWithoutOvershoot) {
  float value = 0.0f;
  float velocity = 0.0f;
  float previous = value;
  // 300 frames of 1/60 s make 5 seconds, ten times the smoothing time. The velocity carries over
  // from frame to frame, and the value may neither fall back nor exceed 1 on the way.
  for (int frame = 0; frame < 300; ++frame) {
    value = Mathf::SmoothDamp(value, 1.0f, velocity, 0.5f, kInfinity, 1.0f / 60.0f);
    ASSERT_LE(value, 1.0f);
    ASSERT_GE(value, previous);
    previous = value;
  }
  EXPECT_NEAR(value, 1.0f, 1e-3f);
}

TEST(MathfTest, ScalarHelpers) {
  EXPECT_EQ(Mathf::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_EQ(Mathf::DeltaAngle(10.0f, 350.0f), -20.0f);
  // Exactly half a turn is reported as +180, not -180; 540 drops one full turn and lands on the
  // same value.
  EXPECT_EQ(Mathf::DeltaAngle(0.0f, 180.0f), 180.0f);
  EXPECT_EQ(Mathf::DeltaAngle(0.0f, 540.0f), 180.0f);
  // Negative input wraps upwards, unlike the remainder of fmod, which would stay at -30.
  EXPECT_EQ(Mathf::Repeat(-30.0f, 360.0f), 330.0f);
  EXPECT_EQ(Mathf::Repeat(725.0f, 360.0f), 5.0f);
  EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(Mathf::Clamp(-2, 0, 3), 0);
  EXPECT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 0.25f), 12.5f);
  EXPECT_EQ(Mathf::Lerp(10.0f, 20.0f, 3.0f), 20.0f);
  EXPECT_EQ(Mathf::InverseLerp(10.0f, 20.0f, 12.5f), 0.25f);
  // An empty range gives 0 instead of dividing by its zero width.
  EXPECT_EQ(Mathf::InverseLerp(5.0f, 5.0f, 7.0f), 0.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
  EXPECT_EQ(Mathf::MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
  // Only 1 is left to go, so the step of 3 stops at the target.
  EXPECT_EQ(Mathf::MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
  // As a float the sum is the next value above 1, a single rounding step away.
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
}

TEST(MathfTest, RoundToEvenSendsHalvesToTheEvenNeighbour) {
  // Halves go down or up depending on the neighbour: 0.5 to 0, 1.5 to 2, 2.5 to 2. 16777216 is
  // 2^24, where floats hold no fractions, so it must come back unchanged.
  const struct {
    float value, expected;
  } cases[] = {{0.5f, 0.0f},   {1.5f, 2.0f},   {2.5f, 2.0f},   {58.5f, 58.0f},
               {59.5f, 60.0f}, {-0.5f, -0.0f}, {-1.5f, -2.0f}, {-2.5f, -2.0f},
               {2.4f, 2.0f},   {2.6f, 3.0f},   {-2.6f, -3.0f}, {16777216.0f, 16777216.0f}};
  for (const auto& c : cases) EXPECT_EQ(Mathf::RoundToEven(c.value), c.expected) << c.value;
  // NaN equals nothing, itself included, so it can't be a row of the table.
  EXPECT_TRUE(std::isnan(Mathf::RoundToEven(NAN)));
}

}  // namespace
