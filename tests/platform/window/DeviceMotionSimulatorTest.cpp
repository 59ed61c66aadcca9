#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/window/DeviceMotionSimulator.h"

namespace Platform {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

constexpr Vector3 kLyingStill{0.0f, 0.0f, -1.0f};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(DeviceMotionSimulatorTest, TiltGoesAtASteadyPaceAndTurnsBackFromWhereItIs) {
  DeviceMotionSimulator simulator;
  EXPECT_EQ(simulator.TiltAt(5.0), 0.0f);
  simulator.ToggleTilt(10.0);
  struct TiltCase {
    double now;
    float degrees;
  };
  // At 9 s, earlier than the press, the clock has started over: the tilt has not begun.
  for (const TiltCase& c : std::vector<TiltCase>{{10.0, 0}, {10.5, 10}, {11.0, 20}, {30.0, 20}, {9.0, 0}}) {
    EXPECT_FLOAT_EQ(simulator.TiltAt(c.now), c.degrees) << c.now;
  }
  simulator.ToggleTilt(40.0);
  EXPECT_FLOAT_EQ(simulator.TiltAt(40.25), 15.0f);
  // Pressed again halfway back, it turns round at 10 degrees.
  simulator.ToggleTilt(40.5);
  EXPECT_FLOAT_EQ(simulator.TiltAt(40.5), 10.0f);
  EXPECT_FLOAT_EQ(simulator.TiltAt(40.75), 15.0f);
  EXPECT_FLOAT_EQ(simulator.TiltAt(42.0), 20.0f);
}

TEST(DeviceMotionSimulatorTest, ATiltTurnsTheAttitudeAndTheFeltGravity) {
  DeviceMotionSimulator simulator;
  simulator.ToggleTilt(0.0);
  const Quaternion sensedAttitude = Quaternion::Euler(0, 0, 30);
  const MotionSample moved = simulator.Apply({0.0, kLyingStill, sensedAttitude}, 1.0);
  // Turned about its own x axis, after whatever the sensors say.
  EXPECT_LT(Quaternion::Angle(moved.attitude, sensedAttitude * Quaternion::Euler(20, 0, 0)), 0.01f);
  // The top of the screen dips away from the user, so gravity pulls a little towards the top.
  const float radians = 20.0f * std::numbers::pi_v<float> / 180.0f;
  ExpectNear(moved.acceleration, {0.0f, std::sin(radians), -std::cos(radians)});
}

TEST(DeviceMotionSimulatorTest, AShakeSwingsTheReadingForHalfASecondThenRests) {
  DeviceMotionSimulator simulator;
  const MotionSample still{0.0, kLyingStill, Quaternion::Identity};
  ExpectNear(simulator.Apply(still, 3.0).acceleration, kLyingStill);
  simulator.Shake(3.0);
  ExpectNear(simulator.Apply(still, 3.0 + 1.0 / 16.0).acceleration, {0, 0, -2});
  ExpectNear(simulator.Apply(still, 3.5).acceleration, kLyingStill);
  EXPECT_EQ(simulator.Apply(still, 3.1).attitude, Quaternion::Identity);
}

}  // namespace
}  // namespace Platform
