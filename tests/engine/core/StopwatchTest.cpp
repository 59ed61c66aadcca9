#include <gtest/gtest.h>

#include "engine/core/Stopwatch.h"
#include "tests/support/TestScene.h"

namespace {

// The stopwatch reads the engine's clock live, between frames too, and adds up its runs.
TEST(StopwatchTest, CountsOnlyWhileRunningAndStartsOverOnReset) {
  Testing::TestScene test;
  Engine::Stopwatch watch;
  test.Clock().Advance(5.0);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.0);
  watch.Start();
  test.Clock().Advance(1.25);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 1.25);
  watch.Start();  // already running: no new beginning
  watch.Stop();
  test.Clock().Advance(10.0);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 1.25);
  watch.Start();
  test.Clock().Advance(0.5);
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 1.75);
  watch.Restart();
  test.Clock().Advance(0.25);
  EXPECT_TRUE(watch.IsRunning());
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.25);
  watch.Reset();
  EXPECT_FALSE(watch.IsRunning());
  EXPECT_DOUBLE_EQ(watch.ElapsedSeconds(), 0.0);
}

}  // namespace
