/*
 * Checks the conversion of SDL accelerometer readings into the engine's units, and the resting
 * sample given on a machine that has no motion sensors.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/sensors/SdlMotionSensors.h"

namespace Platform {
namespace {

using Engine::Quaternion;
using Engine::Vector3;

// Standard gravity in metres per second squared, the divisor that turns a reading into multiples
// of g.
constexpr float kGravity = 9.80665f;

// A device at rest measures the push that holds it up, so the sign flips: 9.80665 along y becomes
// -1, and 19.6133 along z becomes -2.
TEST(SdlMotionSensorsTest, AccelerometerReadingsBecomeMultiplesOfGravityAlongItsPull) {
  struct ReadingCase {
    const char* name;
    std::array<float, 3> metresPerSecondSquared;
    Vector3 expected;
  };
  for (const ReadingCase& c : std::vector<ReadingCase>{
           {"held upright", {0, kGravity, 0}, {0, -1, 0}},
           {"lying face up", {0, 0, kGravity}, {0, 0, -1}},
           {"on its right edge", {-kGravity, 0, 0}, {1, 0, 0}},
           {"pushed at twice gravity", {0, 0, 2 * kGravity}, {0, 0, -2}},
       }) {
    SCOPED_TRACE(c.name);
    const Vector3 reading = SdlMotionSensors::AccelerationFromSdl(c.metresPerSecondSquared);
    EXPECT_FLOAT_EQ(reading.x, c.expected.x);
    EXPECT_FLOAT_EQ(reading.y, c.expected.y);
    EXPECT_FLOAT_EQ(reading.z, c.expected.z);
  }
}

TEST(SdlMotionSensorsTest, WithoutSensorsTheDeviceLiesStill) {
  SdlMotionSensors sensors;
  if (sensors.HasAccelerometer() || sensors.HasGyroscope()) GTEST_SKIP() << "this machine has motion sensors";
  // Turning the gyroscope off and on again must not disturb the resting attitude.
  for (const bool gyroRunning : {true, false, true}) {
    const MotionSample sample = sensors.Read(1.0 / 30.0, gyroRunning);
    EXPECT_EQ(sample.acceleration, Vector3(0.0f, 0.0f, -1.0f));
    EXPECT_EQ(sample.attitude, Quaternion::Identity);
  }
}

}  // namespace
}  // namespace Platform
