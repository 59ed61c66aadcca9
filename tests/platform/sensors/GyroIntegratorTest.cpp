#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/sensors/GyroIntegrator.h"

namespace Platform {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr float kQuarterTurnPerSecond = std::numbers::pi_v<float> / 2.0f;

// Holds the rates for one second in frames of a thirtieth.
void TurnForOneSecond(GyroIntegrator& gyro, Vector3 radiansPerSecond) {
  for (int i = 0; i < 30; ++i) gyro.Step(radiansPerSecond, 1.0 / 30.0);
}

TEST(GyroIntegratorTest, RatesInSdlAxesTurnTheAttitudeInTheEnginesSpace) {
  struct TurnCase {
    const char* name;
    std::vector<Vector3> secondsOfRates;  // each held for one second, one after the other
    Vector3 expectedEuler;
  };
  for (const TurnCase& c : std::vector<TurnCase>{
           // Counter-clockwise about SDL's x brings the top of the screen towards the user, which is
           // a negative turn about the engine's x (positive tips the top away, into the screen).
           {"top towards the user", {{kQuarterTurnPerSecond, 0, 0}}, {-90, 0, 0}},
           {"screen turning to the left", {{0, kQuarterTurnPerSecond, 0}}, {0, -90, 0}},
           {"counter-clockwise on the screen", {{0, 0, kQuarterTurnPerSecond}}, {0, 0, 90}},
           // About the device's own axes: after the tilt, the turn is about the tilted screen's
           // normal, which is the z-first order of Euler angles.
           {"tilt, then turn on the screen",
            {{kQuarterTurnPerSecond, 0, 0}, {0, 0, kQuarterTurnPerSecond}},
            {-90, 0, 90}},
           {"turn on the screen, then tilt",
            {{0, 0, kQuarterTurnPerSecond}, {kQuarterTurnPerSecond, 0, 0}},
            {0, -90, 90}},
           {"no rate", {{0, 0, 0}}, {0, 0, 0}},
       }) {
    SCOPED_TRACE(c.name);
    GyroIntegrator gyro;
    for (const Vector3& rates : c.secondsOfRates) TurnForOneSecond(gyro, rates);
    EXPECT_LT(Quaternion::Angle(gyro.Attitude(), Quaternion::Euler(c.expectedEuler)), 0.01f);
  }
}

TEST(GyroIntegratorTest, BadReadingsAreIgnoredAndResetStartsOver) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  GyroIntegrator gyro;
  gyro.Step({0, 0, kQuarterTurnPerSecond}, 1.0);
  const Quaternion turned = gyro.Attitude();
  gyro.Step({kNaN, 0, 0}, 1.0 / 30.0);
  gyro.Step({0, kInfinity, 0}, 1.0 / 30.0);
  gyro.Step({1, 1, 1}, 0.0);
  gyro.Step({1, 1, 1}, -1.0);
  gyro.Step({1, 1, 1}, std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(gyro.Attitude(), turned);
  gyro.Reset();
  EXPECT_EQ(gyro.Attitude(), Quaternion::Identity);
}

TEST(GyroIntegratorTest, StaysARotationOverAnHourOfSteps) {
  GyroIntegrator gyro;
  for (int i = 0; i < 30 * 3600; ++i) gyro.Step({0.7f, -1.3f, 2.9f}, 1.0 / 30.0);
  const Quaternion q = gyro.Attitude();
  EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace Platform
