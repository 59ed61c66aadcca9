#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "engine/core/Input.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common {
namespace {

using Engine::Input;
using Engine::Quaternion;
using Engine::Vector3;

constexpr Vector3 kLyingStill{0.0f, 0.0f, -1.0f};
constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// A scene with one detector on a phone lying still, stepped in frames of a known length.
class ShakeRig {
 public:
  explicit ShakeRig(bool gyroscope, double frameSeconds = 1.0 / 30.0)
      : frameSeconds_(frameSeconds), test_(frameSeconds) {
    Input::Reset();
    Input::SetAcceleration(kLyingStill);
    detector_ = &test_.Create("Shake Detector").AddComponent<DeviceShakeDetector>();
    detector_->SetEnableGyroscope(gyroscope);
  }
  ~ShakeRig() { Input::Reset(); }

  DeviceShakeDetector& Detector() { return *detector_; }
  double FrameSeconds() const { return frameSeconds_; }
  void Step(int frames = 1) { test_.Step(frames); }

  // Steps frames until `seconds` of unscaled time have passed; before each, beforeFrame gets the time
  // that frame will have, counted from the call.
  void RunFor(double seconds, const std::function<void(double)>& beforeFrame = nullptr) {
    const double start = Engine::Time::UnscaledSinceStartAsDouble();
    while (Engine::Time::UnscaledSinceStartAsDouble() - start < seconds - Engine::kTimeTolerance) {
      if (beforeFrame) beforeFrame(Engine::Time::UnscaledSinceStartAsDouble() + frameSeconds_ - start);
      test_.Step();
    }
  }

 private:
  double frameSeconds_;
  Testing::TestScene test_;
  DeviceShakeDetector* detector_ = nullptr;
};

TEST(DeviceShakeDetectorTest, StartsWithTheDefaultThresholdsAndSwitchesTheGyroscopeOnItsFirstFrame) {
  for (const bool gyroscope : {false, true}) {
    SCOPED_TRACE(gyroscope ? "gyroscope on" : "gyroscope off");
    ShakeRig rig(false);
    DeviceShakeDetector& detector = rig.Detector();
    EXPECT_EQ(detector.ShakeDetectionTriggerThreshold(), 2.0f);
    EXPECT_EQ(detector.ShakeDetectionGyroThreshold(), 15.0f);
    EXPECT_FALSE(detector.EnableGyroscope());
    EXPECT_FALSE(detector.HasDeviceShaken());
    detector.SetEnableGyroscope(gyroscope);
    Input::SetGyroEnabled(!gyroscope);
    rig.Step();
    EXPECT_EQ(Input::GyroEnabled(), gyroscope);
  }
}

TEST(DeviceShakeDetectorTest, APhoneLyingStillWithSensorNoiseStaysUnshaken) {
  ShakeRig rig(true);
  // Noise of a hundredth of g, as a phone's accelerometer reads on a table, and a gyroscope that
  // wavers by a few tenths of a degree.
  unsigned seed = 7;
  const auto noise = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 16) % 2001) / 1000.0f - 1.0f;
  };
  const auto jitter = [&](double) {
    Input::SetAcceleration(kLyingStill + Vector3(noise(), noise(), noise()) * 0.01f);
    Input::SetGyroAttitude(Quaternion::Euler(noise() * 0.3f, noise() * 0.3f, noise() * 0.3f));
  };
  rig.RunFor(2.0, jitter);
  rig.Detector().StartTrackingDeviceShakes();
  rig.RunFor(10.0, jitter);
  EXPECT_FALSE(rig.Detector().HasDeviceShaken());
  // Nothing counted before tracking started either, the first frame's jump from zero included.
  EXPECT_EQ(rig.Detector().DeviceFixedStateIndex(), 0);
}

TEST(DeviceShakeDetectorTest, AJoltCountsOnlyAfterTheFirstSecondOfTracking) {
  struct JoltCase {
    const char* name;
    double joltAfterStart;
    bool counted;
  };
  // A jolt of half a g for two frames. This early, even the smoothing's tail of it has died down by
  // the end of the first second.
  for (const JoltCase& c : std::vector<JoltCase>{{"the tap that starts tracking", 0.1, false},
                                                 {"a jolt after the first second", 1.2, true}}) {
    SCOPED_TRACE(c.name);
    ShakeRig rig(false);
    rig.RunFor(2.0);
    rig.Detector().StartTrackingDeviceShakes();
    rig.RunFor(4.0, [&](double t) {
      const bool jolting = t > c.joltAfterStart && t < c.joltAfterStart + 2.5 / 30.0;
      Input::SetAcceleration(jolting ? Vector3(0.0f, 0.0f, -1.5f) : kLyingStill);
    });
    EXPECT_EQ(rig.Detector().HasDeviceShaken(), c.counted);
    // Shaken stays shaken until tracking starts again.
    rig.Detector().StartTrackingDeviceShakes();
    EXPECT_FALSE(rig.Detector().HasDeviceShaken());
    rig.RunFor(3.0);
    EXPECT_FALSE(rig.Detector().HasDeviceShaken());
  }
}

TEST(DeviceShakeDetectorTest, ASlowTiltCountsEveryFramePastTheGyroThresholdAfterTheFirstSecond) {
  struct TiltCase {
    const char* name;
    Vector3 axis;  // the Euler angles of a tilt by one degree
    double degreesPerSecond;
  };
  const float diagonal = 1.0f / std::sqrt(2.0f);
  // 20 degrees in 2.1 s never puts a frame within a hundredth of a degree of 15.
  for (const TiltCase& c : std::vector<TiltCase>{
           {"forward, slowly", {1, 0, 0}, 20.0 / 2.1},
           {"sideways, slowly", {0, 1, 0}, 20.0 / 2.1},
           {"about the screen, slowly", {0, 0, 1}, 20.0 / 2.1},
           {"forward and about the screen at once", {diagonal, 0, diagonal}, 20.0 / 2.1},
           {"all 20 degrees within the first second", {1, 0, 0}, 20.0 / 0.8},
       }) {
    SCOPED_TRACE(c.name);
    ShakeRig rig(true);
    rig.RunFor(2.0);
    rig.Detector().StartTrackingDeviceShakes();
    const double start = Engine::Time::UnscaledSinceStartAsDouble();
    int counted = 0;
    for (int frame = 1; frame <= 120; ++frame) {
      const double elapsed = frame * rig.FrameSeconds();
      const float angle = std::min(20.0f, static_cast<float>(c.degreesPerSecond * elapsed));
      Input::SetGyroAttitude(Quaternion::Euler(c.axis * angle));
      const int before = rig.Detector().DeviceFixedStateIndex();
      rig.Step();
      const int added = rig.Detector().DeviceFixedStateIndex() - before;
      counted += added;
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", " << angle << " degrees");
      const double sinceStart = Engine::Time::UnscaledSinceStartAsDouble() - start;
      // The frame at exactly one second is the boundary case of its own test.
      if (std::abs(sinceStart - 1.0) < 1e-3) continue;
      EXPECT_EQ(added, angle > 15.01f && sinceStart > 1.0 ? 1 : 0);
    }
    EXPECT_GT(counted, 30);
    EXPECT_TRUE(rig.Detector().HasDeviceShaken());
  }
}

TEST(DeviceShakeDetectorTest, TurnsAcrossZeroGoTheShortWayRound) {
  struct WrapCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    float threshold;
    bool counted;
  };
  // 359 to 1 degrees is a turn by 2: past a threshold of 1.9, not past 2.1 (let alone 15).
  for (const WrapCase& c : std::vector<WrapCase>{
           {"forward 359 to 1, threshold 15", {359, 0, 0}, {1, 0, 0}, 15.0f, false},
           {"forward 359 to 1, threshold 2.1", {359, 0, 0}, {1, 0, 0}, 2.1f, false},
           {"forward 359 to 1, threshold 1.9", {359, 0, 0}, {1, 0, 0}, 1.9f, true},
           {"sideways 1 to 359, threshold 2.1", {0, 1, 0}, {0, 359, 0}, 2.1f, false},
           {"sideways 1 to 359, threshold 1.9", {0, 1, 0}, {0, 359, 0}, 1.9f, true},
           {"about the screen 358 to 2, threshold 4.1", {0, 0, 358}, {0, 0, 2}, 4.1f, false},
           {"about the screen 358 to 2, threshold 3.9", {0, 0, 358}, {0, 0, 2}, 3.9f, true},
       }) {
    SCOPED_TRACE(c.name);
    ShakeRig rig(true);
    rig.Detector().SetShakeDetectionGyroThreshold(c.threshold);
    Input::SetGyroAttitude(Quaternion::Euler(c.from));
    rig.RunFor(2.0);
    rig.Detector().StartTrackingDeviceShakes();
    rig.RunFor(1.5);
    EXPECT_FALSE(rig.Detector().HasDeviceShaken());
    Input::SetGyroAttitude(Quaternion::Euler(c.to));
    rig.Step();
    EXPECT_EQ(rig.Detector().HasDeviceShaken(), c.counted);
  }
}

TEST(DeviceShakeDetectorTest, WithoutTheGyroscopeOnlyAccelerationCounts) {
  ShakeRig rig(false);
  rig.RunFor(2.0);
  // Not even a gyroscope that something else switched on is taken into account.
  Input::SetGyroEnabled(true);
  rig.Detector().StartTrackingDeviceShakes();
  rig.RunFor(
      3.0, [](double t) { Input::SetGyroAttitude(Quaternion::Euler(static_cast<float>(t) * 30.0f, 0, 0)); });
  EXPECT_FALSE(rig.Detector().HasDeviceShaken());
  rig.RunFor(0.1, [](double) { Input::SetAcceleration({0.0f, 0.0f, -1.5f}); });
  EXPECT_TRUE(rig.Detector().HasDeviceShaken());
}

TEST(DeviceShakeDetectorTest, ExactlyTheThresholdOrExactlyOneSecondDoesNotCount) {
  enum class Trigger { Acceleration, Gyroscope };
  enum class Threshold { Exact, JustBelow, Default };
  struct BoundaryCase {
    const char* name;
    Trigger trigger;
    Threshold threshold;
    int framesAfterStart;  // frames of a quarter second: four are exactly one second
    bool counted;
  };
  constexpr Vector3 kMoved{0.0f, 0.0f, -1.2f};
  constexpr Vector3 kTilted{30.0f, 0.0f, 10.0f};
  for (const BoundaryCase& c : std::vector<BoundaryCase>{
           {"acceleration change of exactly the threshold", Trigger::Acceleration, Threshold::Exact, 5,
            false},
           {"acceleration change just past the threshold", Trigger::Acceleration, Threshold::JustBelow, 5,
            true},
           {"jolt exactly one second after the start", Trigger::Acceleration, Threshold::Default, 4, false},
           {"jolt a frame later", Trigger::Acceleration, Threshold::Default, 5, true},
           {"tilt of exactly the threshold", Trigger::Gyroscope, Threshold::Exact, 5, false},
           {"tilt just past the threshold", Trigger::Gyroscope, Threshold::JustBelow, 5, true},
           {"tilt exactly one second after the start", Trigger::Gyroscope, Threshold::Default, 4, false},
           {"tilt a frame later", Trigger::Gyroscope, Threshold::Default, 5, true},
       }) {
    SCOPED_TRACE(c.name);
    // Quarter-second frames keep every time exact in binary, so the one-second boundary is exact too.
    ShakeRig rig(c.trigger == Trigger::Gyroscope, 0.25);
    rig.Step(4);
    rig.Detector().StartTrackingDeviceShakes();
    ASSERT_EQ(Engine::Time::UnscaledSinceStart(), 1.0f);
    rig.Step(c.framesAfterStart - 1);
    ASSERT_FALSE(rig.Detector().HasDeviceShaken());

    // The change the detector sees in the next frame: one smoothing step from a magnitude settled at
    // exactly 1 towards the new one, or the tilt's angle from the level start.
    float change = 0.0f;
    if (c.trigger == Trigger::Acceleration) {
      Input::SetAcceleration(kMoved);
      float velocity = 0.0f;
      const float smoothed =
          Engine::Mathf::SmoothDamp(1.0f, kMoved.Magnitude(), velocity, 0.5f, kNoLimit, 0.25f);
      change = std::abs(smoothed - 1.0f) * 1000.0f;
    } else {
      Input::SetGyroAttitude(Quaternion::Euler(kTilted));
      const Vector3 r = Input::GyroAttitude().EulerAngles();
      change = Vector3(Engine::Mathf::DeltaAngle(r.x, 0.0f), Engine::Mathf::DeltaAngle(r.y, 0.0f),
                       Engine::Mathf::DeltaAngle(r.z, 0.0f))
                   .Magnitude();
    }
    if (c.threshold != Threshold::Default) {
      const float threshold = c.threshold == Threshold::Exact ? change : std::nextafter(change, 0.0f);
      if (c.trigger == Trigger::Acceleration) {
        rig.Detector().SetShakeDetectionTriggerThreshold(threshold);
      } else {
        rig.Detector().SetShakeDetectionGyroThreshold(threshold);
      }
    }
    rig.Step();
    EXPECT_EQ(rig.Detector().HasDeviceShaken(), c.counted) << "change " << change;
  }
}

}  // namespace
}  // namespace Vantori::Common
