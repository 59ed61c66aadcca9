#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "platform/sensors/ScriptedMotion.h"
#include "tests/support/TestScene.h"

namespace Platform {
namespace {

using Engine::Input;
using Engine::Quaternion;
using Engine::Vector3;

// What an ordinary component of the app reads in its update.
class Reader : public Engine::Component {
 public:
  Vector3 seen;

 protected:
  void OnUpdate() override { seen = Input::Acceleration(); }
};

class ScriptedMotionTest : public testing::Test {
 protected:
  ScriptedMotionTest() {
    Input::Reset();
    Input::SetGyroEnabled(true);
    Engine::SceneObject& object = test.Create("Device");
    // Added after the reader, so only its execution order can put it first.
    reader = &object.AddComponent<Reader>();
    player = &object.AddComponent<ScriptedMotion>();
  }
  ~ScriptedMotionTest() override { Input::Reset(); }

  Testing::TestScene test;  // frames of a thirtieth of a second
  Reader* reader = nullptr;
  ScriptedMotion* player = nullptr;
};

MotionSample Sample(double time, float z, float yaw) {
  return {time, {0.0f, 0.0f, z}, Quaternion::Euler(0.0f, yaw, 0.0f)};
}

TEST_F(ScriptedMotionTest, EachSampleReachesInputInTheFirstFrameItsTimeHasCome) {
  test.Step(10);  // a script starts part-way through a run
  // Out of order, as a scenario file may list them.
  const std::vector<MotionSample> samples = {Sample(1.0, -4, 40), Sample(0.0, -1, 10), Sample(0.1, -2, 20),
                                             Sample(0.25, -3, 30)};
  player->Play(samples);
  struct FrameCase {
    int frame;  // after Play
    const MotionSample& expected;
  };
  const std::vector<FrameCase> cases = {
      {1, samples[1]},  {2, samples[1]},  {3, samples[2]},   // 0.1 s is the third frame exactly
      {7, samples[2]},  {8, samples[3]},  {29, samples[3]},  // 0.25 s falls between frames 7 and 8
      {30, samples[0]}, {40, samples[0]},                    // the last sample holds
  };
  int frame = 0;
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame);
    while (frame < c.frame) {
      test.Step();
      ++frame;
    }
    EXPECT_EQ(Input::Acceleration(), c.expected.acceleration);
    EXPECT_EQ(Input::GyroAttitude(), c.expected.attitude);
    EXPECT_EQ(reader->seen, c.expected.acceleration);
    EXPECT_EQ(player->IsPlaying(), c.frame < 30);
  }
}

TEST_F(ScriptedMotionTest, PlayStartsOverAndUnusableTimesAreSkipped) {
  player->Play({Sample(0.0, -1, 0), Sample(0.5, -2, 0)});
  test.Step(20);
  EXPECT_EQ(Input::Acceleration().z, -2.0f);

  // Of equal times the one listed last wins; samples without a time are left out, not played.
  player->Play({Sample(0.0, -3, 0), Sample(std::numeric_limits<double>::quiet_NaN(), -9, 0),
                Sample(0.0, -5, 0), Sample(std::numeric_limits<double>::infinity(), -9, 0),
                Sample(0.2, -6, 0)});
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Warning),
            std::vector<std::string>{"[ScriptedMotion] Skipped 2 samples without a finite time"});
  test.Step();
  EXPECT_EQ(Input::Acceleration().z, -5.0f);
  test.Step(6);
  EXPECT_EQ(Input::Acceleration().z, -6.0f);
  EXPECT_FALSE(player->IsPlaying());
}

}  // namespace
}  // namespace Platform
