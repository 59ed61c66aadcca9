#include <gtest/gtest.h>

#include <vector>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "engine/core/Input.h"
#include "platform/sensors/ScriptedMotion.h"
#include "platform/sensors/ShakeMotion.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Engine::Input;
using Engine::Quaternion;
using Engine::Vector3;

constexpr Vector3 kLyingStill{0.0f, 0.0f, -1.0f};

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(ShakeMotionTest, SwingsAlongGravityForHalfASecond) {
  struct SwingCase {
    const char* name;
    Vector3 rest;
    double elapsed;
    Vector3 expected;
  };
  // Four swings a second: a quarter swing in, the reading is one g further along gravity.
  for (const SwingCase& c : std::vector<SwingCase>{
           {"lying still, before the shake", kLyingStill, -0.1, kLyingStill},
           {"lying still, a quarter swing in", kLyingStill, 1.0 / 16.0, {0, 0, -2}},
           {"lying still, three quarters in", kLyingStill, 3.0 / 16.0, {0, 0, 0}},
           {"held upright, a quarter swing in", {0, -1, 0}, 1.0 / 16.0, {0, -2, 0}},
           {"in free fall, shaken up and down", {0, 0, 0}, 1.0 / 16.0, {0, 0, -1}},
           {"lying still, when the shake is over", kLyingStill, 0.5, kLyingStill},
       }) {
    SCOPED_TRACE(c.name);
    ExpectNear(ShakeMotion::Acceleration(c.rest, c.elapsed), c.expected);
  }
}

TEST(ShakeMotionTest, SamplesCoverTheShakeAndEndAtRest) {
  const Quaternion attitude = Quaternion::Euler(10, 20, 30);
  struct StepCase {
    double step;
    std::size_t count;  // swing samples before the one at rest
  };
  // Too coarse to catch the peaks, or not a step at all: a quarter swing. Too fine: a millisecond.
  for (const StepCase& c :
       std::vector<StepCase>{{1.0 / 30.0, 15}, {0.25, 8}, {0.0, 8}, {-1.0, 8}, {1e-9, 500}}) {
    SCOPED_TRACE(testing::Message() << "step " << c.step);
    const std::vector<MotionSample> samples = ShakeMotion::Samples(kLyingStill, attitude, c.step);
    ASSERT_EQ(samples.size(), c.count + 1);
    EXPECT_EQ(samples.front().time, 0.0);
    EXPECT_EQ(samples.back().time, ShakeMotion::kDuration);
    EXPECT_EQ(samples.back().acceleration, kLyingStill);
    for (std::size_t i = 1; i < samples.size(); ++i) EXPECT_GT(samples[i].time, samples[i - 1].time);
    for (const MotionSample& sample : samples) EXPECT_EQ(sample.attitude, attitude);
  }
}

// The simulated and the scripted shake must be noticed by the app's detector at its default
// threshold, however fast the frames come.
TEST(ShakeMotionTest, TheDetectorNoticesAScriptedShakeAtAnyFrameRate) {
  for (const int framesPerSecond : {24, 30, 60, 120, 240}) {
    SCOPED_TRACE(testing::Message() << framesPerSecond << " fps");
    const double frame = 1.0 / framesPerSecond;
    Testing::TestScene test(frame);
    Input::Reset();
    Input::SetAcceleration(kLyingStill);
    Engine::SceneObject& device = test.Create("Device");
    auto& player = device.AddComponent<ScriptedMotion>();
    auto& detector = device.AddComponent<Vantori::Common::DeviceShakeDetector>();
    test.Step(2 * framesPerSecond);
    detector.StartTrackingDeviceShakes();
    test.Step(2 * framesPerSecond);
    ASSERT_FALSE(detector.HasDeviceShaken());
    player.Play(ShakeMotion::Samples(Input::Acceleration(), Input::GyroAttitude(), frame));
    test.Step(framesPerSecond);
    EXPECT_TRUE(detector.HasDeviceShaken());
    EXPECT_EQ(Input::Acceleration(), kLyingStill);
    Input::Reset();
  }
}

}  // namespace
}  // namespace Platform
