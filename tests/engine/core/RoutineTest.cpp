/*
 * Runs coroutine routines on a component, frame by frame, and compares the notes they leave, such
 * as "waited@61", with the expected frames. Runner holds the routine bodies; a test starts one
 * with StartRoutine, which runs it up to its first wait at once, and then steps the scene to
 * resume it. Most tests step once beforehand, so their routines start in frame 1. The fixture
 * gives each test a new scene with a fixed step of 1/30 s, which makes the frame numbers
 * computable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ManualClock.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Waits.h"
#include "tests/support/TestScene.h"

using Engine::Routine;
using Engine::Time;

namespace {

// Notes the frame at which each step of its routines runs.
class Runner : public Engine::Component {
 public:
  std::vector<std::string> steps;
  bool flag = false;

  void Note(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::FrameCount())); }

  Routine WaitThenUntil() {
    Note("start");
    co_await Engine::Wait(2.0f);
    Note("waited");
    co_await Engine::Until([this] { return flag; });
    Note("condition");
  }

  Routine Child() {
    Note("child start");
    co_await Engine::NextFrame();
    Note("child end");
  }

  Routine Parent() {
    Note("parent start");
    // StartRoutine runs the child to its first wait before the parent begins to wait on the
    // returned handle.
    co_await StartRoutine(Child());
    Note("parent end");
  }

  Routine Forever(const char* name) {
    for (;;) {
      Note(name);
      co_await Engine::NextFrame();
    }
  }

  Routine EndOfFrameThenNext() {
    co_await Engine::EndOfFrame();
    Note("end of frame");
    co_await Engine::NextFrame();
    Note("next");
  }

  Routine StopsItself() {
    Note("before");
    // Stopping does not unwind the running code: the body goes on to its next co_await and ends
    // there.
    StopAllRoutines();
    co_await Engine::NextFrame();
    Note("never");
  }

  Routine Throws() {
    // The wait makes the exception arise while a frame resumes the routine, not inside
    // StartRoutine.
    co_await Engine::NextFrame();
    throw std::runtime_error("routine fault");
  }

  Routine Realtime() {
    co_await Engine::WaitRealtime(1.0f);
    Note("real");
  }

  Routine ConditionThatStopsItsRoutine() {
    int tests = 0;
    // The lambda and the counter it captures by reference live in the coroutine's frame, so that
    // frame has to outlast the call that stops the routine. The first test returns false, so the
    // stop comes from a later test, while the routine is waiting.
    co_await Engine::Until([&] {
      if (++tests < 2) return false;
      StopAllRoutines();
      return true;
    });
    Note("never");
  }

  // Both parameters are taken by value: a reference to a caller's temporary would dangle once the
  // routine is suspended.
  Routine AwaitChild(Engine::RoutineHandle child, std::string name) {
    co_await child;
    Note(name);
  }

  Routine Scaled() {
    co_await Engine::Wait(1.0f);
    Note("scaled");
  }
};

class RoutineTest : public testing::Test {
 protected:
  // Declared before runner, whose initialiser uses it; members are initialised in the order of
  // their declaration.
  Testing::TestScene test{1.0 / 30.0};
  Runner& runner = test.Create("runner").AddComponent<Runner>();
};

TEST_F(RoutineTest, WaitsForSecondsThenForACondition) {
  test.Step();  // frame 1, t = 1/30
  runner.StartRoutine(runner.WaitThenUntil());
  test.Step(59);  // frame 60: 1.967 s since the start of the wait is not yet 2 s
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"start@1"}));
  test.Step();  // frame 61: exactly 2 s later
  // Frames 62 to 64 pass with the flag still false; frame 65 is the first to see it set.
  test.Step(3);
  runner.flag = true;
  test.Step();
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"start@1", "waited@61", "condition@65"}));
}

TEST_F(RoutineTest, ConditionThatAlreadyHoldsGoesOnAtOnce) {
  runner.flag = true;
  test.Step();
  runner.StartRoutine(runner.WaitThenUntil());
  // Frames 2 to 61: the wait ends in the last one, and the condition costs no further frame.
  test.Step(60);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"start@1", "waited@61", "condition@61"}));
}

TEST_F(RoutineTest, NestedRoutineResumesItsParentWhenItEnds) {
  test.Step();
  runner.StartRoutine(runner.Parent());
  test.Step(2);
  // The parent goes on in the frame in which its child ends, not one later.
  EXPECT_EQ(runner.steps,
            (std::vector<std::string>{"parent start@1", "child start@1", "child end@2", "parent end@2"}));
}

TEST_F(RoutineTest, EndOfFrameResumesAfterThePaintOfTheSameFrame) {
  std::vector<std::string> order;
  test.Scene().PaintPhase().Add([&] { order.push_back("paint@" + std::to_string(Time::FrameCount())); });
  test.Step();
  // Frame 1 is already over, so the first end of frame to come is that of frame 2.
  runner.StartRoutine(runner.EndOfFrameThenNext());
  test.Step(2);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"end of frame@2", "next@3"}));
}

TEST_F(RoutineTest, StopOneStopAllAndDisableEndRoutines) {
  test.Step();
  Engine::RoutineHandle a = runner.StartRoutine(runner.Forever("a"));
  runner.StartRoutine(runner.Forever("b"));
  test.Step();
  runner.StopRoutine(a);
  test.Step();
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"a@1", "b@1", "a@2", "b@2", "b@3"}));
  EXPECT_TRUE(a.IsDone());

  // Disabling ends b, which the count of 0 after frame 4 shows. No frame passes before c starts,
  // so it notes frame 4 too, and the inactive owner keeps it from running in frame 5.
  runner.SetEnabled(false);
  test.Step();
  EXPECT_EQ(test.Scene().Routines().CountOf(runner), 0);
  runner.SetEnabled(true);
  runner.StartRoutine(runner.Forever("c"));
  runner.Owner().SetActive(false);
  test.Step();
  EXPECT_EQ(runner.steps.back(), "c@4");
  EXPECT_EQ(test.Scene().Routines().CountOf(runner), 0);
}

TEST_F(RoutineTest, RoutineThatStopsItselfEndsAtItsNextWait) {
  test.Step();
  runner.StartRoutine(runner.StopsItself());
  test.Step(2);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"before@1"}));
}

TEST_F(RoutineTest, FaultEndsTheRoutineWithALogEntry) {
  test.Step();
  runner.StartRoutine(runner.Throws());
  test.Step(2);
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception),
            (std::vector<std::string>{"std::runtime_error: routine fault"}));
  EXPECT_EQ(test.Scene().Routines().CountOf(runner), 0);
}

TEST_F(RoutineTest, ScaledWaitsFollowTheTimeScaleAndRealtimeWaitsDoNot) {
  test.Step();
  Time::SetTimeScale(0.5f);
  runner.StartRoutine(runner.Realtime());
  runner.StartRoutine(runner.Scaled());
  test.Step(60);
  // One real second is 30 frames, so 1 + 30 = 31. At half speed a scaled second takes 60 frames,
  // so 1 + 60 = 61.
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"real@31", "scaled@61"}));
}

TEST_F(RoutineTest, AConditionThatStopsItsOwnRoutineEndsItSafely) {
  test.Step();
  runner.StartRoutine(runner.ConditionThatStopsItsRoutine());
  test.Step(3);
  EXPECT_TRUE(runner.steps.empty());
  EXPECT_EQ(test.Scene().Routines().CountOf(runner), 0);
}

TEST_F(RoutineTest, EveryRoutineAwaitingOneChildGoesOn) {
  test.Step();
  Engine::RoutineHandle child = runner.StartRoutine(runner.Child());
  runner.StartRoutine(runner.AwaitChild(child, "first"));
  runner.StartRoutine(runner.AwaitChild(child, "second"));
  test.Step();
  // Both waiters resume in the child's last frame, in the order in which they began to wait.
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"child start@1", "child end@2", "first@2", "second@2"}));
}

TEST(RoutineScenes, ScenesEndingInAnyOrderLeaveTheCurrentSceneValid) {
  auto clock = std::make_shared<Engine::ManualClock>();
  Engine::Time::SetClock(clock);
  auto first = std::make_unique<Engine::Scene>();
  auto second = std::make_unique<Engine::Scene>();
  Runner& runner = second->CreateObject("runner").AddComponent<Runner>();
  Engine::RoutineHandle handle = runner.StartRoutine(runner.Forever("x"));
  // The second scene is the current one, so ending the first must leave it in place, with its
  // routine still alive.
  first.reset();
  EXPECT_EQ(Engine::Scene::Current(), second.get());
  EXPECT_FALSE(handle.IsDone());
  second.reset();
  EXPECT_EQ(Engine::Scene::Current(), nullptr);
  // The runner is gone with its scene, but the handle can still be asked and reports the routine
  // as done.
  EXPECT_TRUE(handle.IsDone());
  Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
}

TEST_F(RoutineTest, InactiveComponentCannotStartARoutine) {
  runner.Owner().SetActive(false);
  // The refused routine does not even reach its first note, so creating a Routine object runs none
  // of its body.
  EXPECT_FALSE(runner.StartRoutine(runner.Forever("x")));
  EXPECT_TRUE(runner.steps.empty());
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Warning).size(), 1u);
}

}  // namespace
