/*
 * Checks how an AsyncOp carries a result or a fault from whoever completes it to its continuations
 * and awaiting routines. Completing only hands the outcome in; the state changes and the listeners
 * run when the scene steps to its next frame, so each test completes, steps, then looks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "engine/core/AsyncOp.h"
#include "tests/support/TestScene.h"

namespace {

class Waiter : public Engine::Component {
 public:
  int resumedAt = 0;
  Engine::Routine Await(Engine::AsyncOp<int> op) {
    co_await op;
    resumedAt = Engine::Time::FrameCount();
  }
};

TEST(AsyncOp, CompletionFromAWorkerIsSeenOnTheMainThreadAtTheNextFrame) {
  Testing::TestScene test;
  auto& waiter = test.Create("w").AddComponent<Waiter>();
  Engine::AsyncOp<int> op;
  int continued = 0;
  op.Then([&](const Engine::AsyncOp<int>& done) { continued = done.Value(); });
  test.Step();
  waiter.StartRoutine(waiter.Await(op));
  // The lambda holds a copy of op, yet the original sees the result, so copies share one state.
  // Joining first rules out timing as the reason why op is still not done.
  std::thread worker([op] { op.Complete(42); });
  worker.join();
  EXPECT_FALSE(op.IsDone());
  test.Step();
  EXPECT_TRUE(op.Succeeded());
  EXPECT_EQ(op.Value(), 42);
  EXPECT_EQ(continued, 42);
  // The first Step is frame 1 and the second, which delivers the value, is frame 2.
  EXPECT_EQ(waiter.resumedAt, 2);
}

TEST(AsyncOp, AFaultIsKeptAndTheFirstCompletionWins) {
  Testing::TestScene test;
  Engine::AsyncOp<> op;
  op.Fail(std::make_exception_ptr(std::runtime_error("device gone")));
  // Comes after Fail but before the frame that delivers it, and still must not turn the fault into
  // a success.
  op.Complete();
  test.Step();
  EXPECT_TRUE(op.IsDone());
  EXPECT_FALSE(op.Succeeded());
  EXPECT_THROW(std::rethrow_exception(op.Fault()), std::runtime_error);

  // Made failed: seen like any other completion, at the next frame, with its kind of fault.
  const Engine::AsyncOp<int> refused = Engine::AsyncOp<int>::Failed<std::logic_error>("no file");
  EXPECT_FALSE(refused.IsDone());
  test.Step();
  EXPECT_TRUE(refused.IsDone());
  EXPECT_THROW(refused.Value(), std::logic_error);
}

TEST(AsyncOp, AFailingContinuationLeavesTheOthersAndANullFaultStillFails) {
  Testing::TestScene test;
  Engine::AsyncOp<> op;
  int heard = 0;
  op.Then([](const Engine::AsyncOp<>&) { throw std::runtime_error("listener fault"); });
  op.Then([&](const Engine::AsyncOp<>&) { ++heard; });
  op.Complete();
  test.Step();
  EXPECT_EQ(heard, 1);
  // The throwing listener is registered first, so heard reaching 1 shows the next one still ran;
  // its exception ends up in the log.
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception).size(), 1u);

  Engine::AsyncOp<int> failed;
  failed.Fail(nullptr);
  test.Step();
  EXPECT_TRUE(failed.IsDone());
  EXPECT_FALSE(failed.Succeeded());
  // A null fault is replaced by a real exception, so Fault() can be rethrown after any failure.
  EXPECT_NE(failed.Fault(), nullptr);
}

}  // namespace
