/*
 * Checks the static state of Screen: its size, safe area, sleep timeout and dpi. That state
 * outlives a test, so the fixture resets it both before and after each one.
 */
#include <gtest/gtest.h>

#include "engine/core/Screen.h"

namespace Engine {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, SafeAreaFollowsTheSizeUntilSet) {
  EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 540.0f, 960.0f));
  Screen::SetSize(1080, 2400);
  EXPECT_EQ(Screen::Width(), 1080);
  EXPECT_EQ(Screen::Height(), 2400);
  EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 1080.0f, 2400.0f));

  const Rect notched(0.0f, 100.0f, 1080.0f, 2200.0f);
  Screen::SetSafeArea(notched);
  // Once set, the safe area no longer follows the size, not even when width and height swap.
  Screen::SetSize(2400, 1080);
  EXPECT_EQ(Screen::SafeArea(), notched);

  // Reset also drops the set area, so the next size counts again.
  Screen::Reset();
  Screen::SetSize(960, 540);
  EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 960.0f, 540.0f));
}

TEST_F(ScreenTest, SizeBelowZeroCountsAsZero) {
  // Each side is clamped on its own: -5 becomes 0 while 300 stays.
  Screen::SetSize(-5, 300);
  EXPECT_EQ(Screen::Width(), 0);
  EXPECT_EQ(Screen::Height(), 300);
  EXPECT_EQ(Screen::SafeArea(), Rect(0.0f, 0.0f, 0.0f, 300.0f));
}

TEST_F(ScreenTest, ResetRestoresSleepTimeoutAndDpi) {
  Screen::SetSleepTimeout(Screen::NeverSleep);
  Screen::SetDpi(440.0f);
  EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
  EXPECT_EQ(Screen::Dpi(), 440.0f);
  Screen::Reset();
  EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
  EXPECT_EQ(Screen::Dpi(), 0.0f);
}

}  // namespace
}  // namespace Engine
