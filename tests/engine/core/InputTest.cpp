/*
 * Feeds reports to the static Input functions and checks what a frame reads back, from buttons and
 * touch count to gyroscope, acceleration and orientation. The button test runs one table of report
 * sequences against both a key and the pointer, reading before Input::EndFrame closes each frame.
 * Input keeps its state between calls, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace Engine {
namespace {

// What one frame brings: the reports that arrive before it, then what the frame reads.
struct Frame {
  std::vector<bool> reports;
  // The state after the last report, while the two flags below tell of changes since the previous
  // EndFrame. A press and release inside one frame gives held false with both flags true.
  bool held;
  bool wentDown;
  bool wentUp;
};

struct Sequence {
  std::string name;
  std::vector<Frame> frames;
};

// Each sequence starts from a released button and its frames build on each other: the second frame
// of PressHoldRelease has no reports, yet expects held because the press carries over.
const std::vector<Sequence>& Sequences() {
  static const std::vector<Sequence> sequences = {
      {"PressHoldRelease",
       {{{true}, true, true, false},
        {{}, true, false, false},
        {{false}, false, false, true},
        {{}, false, false, false}}},
      {"PressAndReleaseBetweenFrames", {{{true, false}, false, true, true}, {{}, false, false, false}}},
      {"RepeatedPressIsNoNewPress", {{{true}, true, true, false}, {{true, true}, true, false, false}}},
      {"ReleaseAndPressAgainBetweenFrames", {{{true}, true, true, false}, {{false, true}, true, true, true}}},
      {"TwoTapsBetweenFramesAreOneDown", {{{true, false, true, false}, false, true, true}}},
      {"ReleaseWithoutPress", {{{false}, false, false, false}}},
  };
  return sequences;
}

// A button under test: the way it is fed and the three ways it is read.
struct Control {
  std::string name;
  std::function<void(bool)> set;
  std::function<bool()> held;
  std::function<bool()> wentDown;
  std::function<bool()> wentUp;
};

// Gives the key and pointer calls the same signatures, so one more entry here puts another button
// through the whole sequence table.
std::vector<Control> Controls() {
  return {
      {"Escape", [](bool down) { Input::SetKey(KeyCode::Escape, down); },
       [] { return Input::GetKey(KeyCode::Escape); }, [] { return Input::GetKeyDown(KeyCode::Escape); },
       [] { return Input::GetKeyUp(KeyCode::Escape); }},
      {"Pointer", [](bool down) { Input::SetPointerPressed(down); }, [] { return Input::GetPointer(); },
       [] { return Input::GetPointerDown(); }, [] { return Input::GetPointerUp(); }},
  };
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, ButtonsReportWhatHappenedSinceTheLastFrame) {
  for (const Control& control : Controls()) {
    for (const Sequence& sequence : Sequences()) {
      // A sequence may end with the button held, as RepeatedPressIsNoNewPress does. Without this
      // reset, the first press of the next sequence would count as a repeat and wentDown would be
      // false.
      Input::Reset();
      int index = 0;
      for (const Frame& frame : sequence.frames) {
        for (bool down : frame.reports) control.set(down);
        const std::string where = control.name + " " + sequence.name + " frame " + std::to_string(index++);
        EXPECT_EQ(control.held(), frame.held) << where;
        EXPECT_EQ(control.wentDown(), frame.wentDown) << where;
        EXPECT_EQ(control.wentUp(), frame.wentUp) << where;
        // Must come after the three reads: it clears the went-down and went-up flags but leaves
        // the held state for the next frame.
        Input::EndFrame();
      }
    }
  }
}

TEST_F(InputTest, KeysAreIndependent) {
  Input::SetKey(KeyCode::A, true);
  Input::SetKey(KeyCode::Escape, true);
  // Puts both presses in a finished frame, so A is merely held, with no fresh change, when Escape
  // is released.
  Input::EndFrame();
  Input::SetKey(KeyCode::Escape, false);
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
}

// Pins the numbers themselves. Letters use the lower-case codes, so A is 97 and not 65.
TEST_F(InputTest, KeyCodesAreAsciiLike) {
  const std::pair<KeyCode, int> cases[] = {
      {KeyCode::Backspace, 8}, {KeyCode::Tab, 9},     {KeyCode::Return, 13},  {KeyCode::Escape, 27},
      {KeyCode::Space, 32},    {KeyCode::Digit0, 48}, {KeyCode::Digit9, 57},  {KeyCode::A, 97},
      {KeyCode::M, 109},       {KeyCode::Z, 122},     {KeyCode::Delete, 127},
  };
  for (const auto& [key, code] : cases) EXPECT_EQ(static_cast<int>(key), code);
}

TEST_F(InputTest, TouchCountFollowsThePointerUnlessSet) {
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::SetPointerPressed(true);
  EXPECT_EQ(Input::TouchCount(), 1);
  Input::SetTouchCount(3);
  EXPECT_EQ(Input::TouchCount(), 3);
  // Releasing the pointer also discards the explicit count of 3. The negative count set afterwards
  // reads as 0.
  Input::SetPointerPressed(false);
  EXPECT_EQ(Input::TouchCount(), 0);
  Input::SetTouchCount(-2);
  EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, GyroscopeReadsOnlyWhileEnabled) {
  const Quaternion tilted = Quaternion::Euler(20.0f, 0.0f, 0.0f);
  // Set while the gyroscope is off: the value is stored but reads as Identity until enabling
  // reveals it.
  Input::SetGyroAttitude(tilted);
  EXPECT_FALSE(Input::GyroEnabled());
  EXPECT_EQ(Input::GyroAttitude(), Quaternion::Identity);
  Input::SetGyroEnabled(true);
  EXPECT_EQ(Input::GyroAttitude(), tilted);
  Input::SetGyroEnabled(false);
  EXPECT_EQ(Input::GyroAttitude(), Quaternion::Identity);
}

TEST_F(InputTest, ResetForgetsEverything) {
  Input::SetKey(KeyCode::Space, true);
  Input::SetPointerPosition({10.0f, 20.0f});
  Input::SetPointerPressed(true);
  Input::SetAcceleration({0.5f, 0.0f, -0.8f});
  Input::SetGyroEnabled(true);
  Input::SetDeviceOrientation(DeviceOrientation::LandscapeLeft);

  Input::Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  // No EndFrame ran after the press, so this shows that Reset drops a pending press as well as the
  // held state.
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_EQ(Input::PointerPosition(), Vector2::Zero);
  EXPECT_FALSE(Input::GetPointer());
  EXPECT_EQ(Input::TouchCount(), 0);
  // The resting acceleration is one unit downwards, not zero.
  EXPECT_EQ(Input::Acceleration(), Vector3(0.0f, -1.0f, 0.0f));
  EXPECT_FALSE(Input::GyroEnabled());
  EXPECT_EQ(Input::DeviceOrientation(), DeviceOrientation::Unknown);
}

TEST(DeviceOrientationTest, NamesMatchValues) {
  const std::pair<DeviceOrientation, std::string_view> cases[] = {
      {DeviceOrientation::Unknown, "Unknown"},
      {DeviceOrientation::Portrait, "Portrait"},
      {DeviceOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
      {DeviceOrientation::LandscapeLeft, "LandscapeLeft"},
      {DeviceOrientation::LandscapeRight, "LandscapeRight"},
      {DeviceOrientation::FaceUp, "FaceUp"},
      {DeviceOrientation::FaceDown, "FaceDown"},
  };
  // Counts along with the table, so its rows must stay in enumerator order, from Unknown at 0 to
  // FaceDown at 6 without gaps.
  int value = 0;
  for (const auto& [orientation, name] : cases) {
    EXPECT_EQ(static_cast<int>(orientation), value++);
    EXPECT_EQ(EnumName(orientation), name);
  }
}

}  // namespace
}  // namespace Engine
