/*
 * Checks how V4l2CameraControls turns camera settings into V4L2 control writes, using a modelled
 * webcam that refuses what a driver would refuse. Start shapes the device, opens it, lets the
 * controls probe and attach, and forgets the writes made so far, so a test sees just the effect of
 * its own requests. Three table-driven suites cover modes a device lacks, values moved to what it
 * allows, and the order of writes. The plain tests at the end cover what the getters report,
 * sampling, and settings made while detached.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "platform/camera/v4l2/V4l2CameraControls.h"
#include "tests/platform/camera/v4l2/FakeV4l2Device.h"

namespace {

using Platform::ExposureMode;
using Platform::FlashMode;
using Platform::FocusMode;
using Platform::V4l2CameraControls;
using Platform::V4l2ControlInfo;
using Platform::V4l2ControlType;
using Platform::VideoStabilizationMode;
using Platform::WhiteBalanceMode;
using Testing::FakeV4l2Device;
using Writes = std::vector<std::pair<std::uint32_t, std::int32_t>>;

// items holds the menu indices that exist and values the number behind each index of an integer
// menu; both stay empty for other types. The device is written with the index, not the number.
V4l2ControlInfo Control(std::uint32_t id, V4l2ControlType type, std::int32_t minimum, std::int32_t maximum,
                        std::int32_t step, std::int32_t defaultValue, std::vector<std::int32_t> items = {},
                        std::vector<std::int64_t> values = {}) {
  V4l2ControlInfo info;
  info.id = id;
  info.type = type;
  info.name = "control " + std::to_string(id);
  info.minimum = minimum;
  info.maximum = maximum;
  info.step = step;
  info.defaultValue = defaultValue;
  info.menuItems = std::move(items);
  info.menuValues = std::move(values);
  return info;
}

// Adds what a plain webcam lacks: an LED mode menu with off, flash and torch, a torch intensity
// from 0 to 100 in steps of 10, and a button that fires the flash.
void AddTorch(FakeV4l2Device& d) {
  d.AddControl(Control(V4L2_CID_FLASH_LED_MODE, V4l2ControlType::Menu, 0, 2, 1, 0,
                       {V4L2_FLASH_LED_MODE_NONE, V4L2_FLASH_LED_MODE_FLASH, V4L2_FLASH_LED_MODE_TORCH}),
               V4L2_FLASH_LED_MODE_NONE);
  d.AddControl(Control(V4L2_CID_FLASH_TORCH_INTENSITY, V4l2ControlType::Integer, 0, 100, 10, 50), 50);
  d.AddControl(Control(V4L2_CID_FLASH_STROBE, V4l2ControlType::Button, 0, 0, 1, 0), 0);
}

// Takes gain away so that sensitivity has to go through the ISO menu. The menu is written by
// index, so ISO 400 is 2, and it starts under automatic ISO, which has to be switched off first.
void AddIsoMenu(FakeV4l2Device& d) {
  d.RemoveControl(V4L2_CID_GAIN);
  d.AddControl(Control(V4L2_CID_ISO_SENSITIVITY, V4l2ControlType::IntegerMenu, 0, 3, 1, 0, {0, 1, 2, 3},
                       {100, 200, 400, 800}),
               0);
  d.AddControl(Control(V4L2_CID_ISO_SENSITIVITY_AUTO, V4l2ControlType::Menu, 0, 1, 1, 1,
                       {V4L2_ISO_SENSITIVITY_MANUAL, V4L2_ISO_SENSITIVITY_AUTO}),
               V4L2_ISO_SENSITIVITY_AUTO);
}

// A modelled webcam, opened, probed and attached, with the probe's writes forgotten.
class V4l2ControlsTest : public testing::Test {
 protected:
  // An empty shape leaves the webcam as it is. Shaping comes before Probe, which finds out what
  // the device has, and ClearWrites comes last so that writes made by Probe or Attach do not show
  // up in a test's list. A failed ASSERT leaves Start but not the test that called it.
  void Start(const std::function<void(FakeV4l2Device&)>& shape = {}) {
    if (shape) shape(*device);
    ASSERT_EQ(device->Open("/dev/video0"), 0);
    controls.Probe(*device);
    controls.Attach(*device);
    device->ClearWrites();
  }

  std::shared_ptr<FakeV4l2Device> device = FakeV4l2Device::Webcam();
  V4l2CameraControls controls;
};

// Each row takes away what a mode needs: the mode is reported unsupported, and asking for it
// changes nothing on the device.
struct MissingCase {
  const char* name;
  // May be empty when the plain webcam already lacks the control, as for stabilisation and torch.
  std::function<void(FakeV4l2Device&)> shape;
  // True when the feature is reported as present. Exposure bias has no such query, so its row
  // counts a range wider than a single point as support.
  std::function<bool(const V4l2CameraControls&)> supported;
  std::function<void(V4l2CameraControls&)> request;
};

// Uses WithParamInterface because V4l2ControlsTest already derives from testing::Test;
// TestWithParam would add a second Test base.
class V4l2MissingControl : public V4l2ControlsTest, public testing::WithParamInterface<MissingCase> {};

TEST_P(V4l2MissingControl, ModeIsUnsupportedAndIgnored) {
  const MissingCase& c = GetParam();
  Start(c.shape);
  EXPECT_FALSE(c.supported(controls));
  c.request(controls);
  // The list was cleared in Start, so an entry here can only come from the request.
  EXPECT_TRUE(device->Writes().empty());
}

void PrintTo(const MissingCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, V4l2MissingControl,
    testing::Values(
        MissingCase{
            "ManualExposureWithoutExposureTime",
            [](FakeV4l2Device& d) { d.RemoveControl(V4L2_CID_EXPOSURE_ABSOLUTE); },
            [](const V4l2CameraControls& c) { return c.IsExposureModeSupported(ExposureMode::Manual); },
            [](V4l2CameraControls& c) { c.SetExposureMode(ExposureMode::Manual); }},
        MissingCase{
            "ManualExposureWithoutAutoControl",
            [](FakeV4l2Device& d) { d.RemoveControl(V4L2_CID_EXPOSURE_AUTO); },
            [](const V4l2CameraControls& c) { return c.IsExposureModeSupported(ExposureMode::Manual); },
            [](V4l2CameraControls& c) {
              // The device still has an exposure time, but without the automatic control there is
              // no manual mode to enter. Neither the mode nor the values that follow may cause a
              // write.
              c.SetExposureMode(ExposureMode::Manual);
              c.SetExposureDurationAndIso(0.01f, 400.0f);
            }},
        MissingCase{
            "LockedExposureWithoutManualItem",
            [](FakeV4l2Device& d) {
              d.RemoveControl(V4L2_CID_EXPOSURE_AUTO);
              // The range 0 to 3 covers the manual item, whose value is 1, but the list of items
              // leaves it out. Support therefore has to be judged by the items and not by minimum
              // and maximum.
              d.AddControl(Control(V4L2_CID_EXPOSURE_AUTO, V4l2ControlType::Menu, 0, 3, 1, 3,
                                   {V4L2_EXPOSURE_APERTURE_PRIORITY}),
                           V4L2_EXPOSURE_APERTURE_PRIORITY);
            },
            [](const V4l2CameraControls& c) { return c.IsExposureModeSupported(ExposureMode::Locked); },
            [](V4l2CameraControls& c) { c.SetExposureMode(ExposureMode::Locked); }},
        MissingCase{"LockedWhiteBalance",
                    [](FakeV4l2Device& d) { d.RemoveControl(V4L2_CID_AUTO_WHITE_BALANCE); },
                    [](const V4l2CameraControls& c) {
                      return c.IsWhiteBalanceModeSupported(WhiteBalanceMode::Locked);
                    },
                    [](V4l2CameraControls& c) { c.SetWhiteBalanceMode(WhiteBalanceMode::Locked); }},
        MissingCase{"LockedFocus", [](FakeV4l2Device& d) { d.RemoveControl(V4L2_CID_FOCUS_AUTO); },
                    [](const V4l2CameraControls& c) { return c.IsFocusModeSupported(FocusMode::Locked); },
                    [](V4l2CameraControls& c) { c.SetFocusMode(FocusMode::Locked); }},
        MissingCase{
            "Stabilisation",
            {},
            [](const V4l2CameraControls& c) {
              return c.IsVideoStabilizationModeSupported(VideoStabilizationMode::Standard);
            },
            [](V4l2CameraControls& c) { c.SetVideoStabilizationMode(VideoStabilizationMode::Standard); }},
        MissingCase{"Torch",
                    {},
                    [](const V4l2CameraControls& c) { return c.HasTorch(); },
                    [](V4l2CameraControls& c) { c.SetTorchLevel(1.0f); }},
        MissingCase{"Flash",
                    [](FakeV4l2Device& d) {
                      // The same trap for the flash: its item has value 1, inside the range 0 to
                      // 2, yet the menu lists just off and torch.
                      d.AddControl(Control(V4L2_CID_FLASH_LED_MODE, V4l2ControlType::Menu, 0, 2, 1, 0,
                                           {V4L2_FLASH_LED_MODE_NONE, V4L2_FLASH_LED_MODE_TORCH}),
                                   0);
                    },
                    [](const V4l2CameraControls& c) { return c.HasFlash(); },
                    [](V4l2CameraControls& c) { c.SetFlashMode(FlashMode::On); }},
        MissingCase{
            "ExposureBias", [](FakeV4l2Device& d) { d.RemoveControl(V4L2_CID_BRIGHTNESS); },
            [](const V4l2CameraControls& c) { return c.ExposureBiasRange().max > c.ExposureBiasRange().min; },
            [](V4l2CameraControls& c) { c.SetExposureBias(2.0f); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(V4l2ControlsTest, ModesOfAPlainWebcam) {
  Start();
  EXPECT_TRUE(controls.IsExposureModeSupported(ExposureMode::Continuous));
  EXPECT_TRUE(controls.IsExposureModeSupported(ExposureMode::Locked));
  EXPECT_TRUE(controls.IsExposureModeSupported(ExposureMode::Manual));
  EXPECT_EQ(controls.GetExposureMode(), ExposureMode::Continuous);
  EXPECT_EQ(controls.GetWhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(controls.GetFocusMode(), FocusMode::Continuous);
  EXPECT_TRUE(controls.IsVideoStabilizationModeSupported(VideoStabilizationMode::Off));
  // Exposure time runs from 3 to 2047 in units of 100 µs, which gives 0.0003 s to 0.2047 s.
  EXPECT_FLOAT_EQ(controls.ExposureDurationRange().min, 0.0003f);
  EXPECT_FLOAT_EQ(controls.ExposureDurationRange().max, 0.2047f);
  EXPECT_EQ(controls.IsoRange(), (Platform::ValueRange{100.0f, 1600.0f}))
      << "gain spread over an ISO-like scale";
  EXPECT_EQ(controls.ExposureBiasRange(), (Platform::ValueRange{-64.0f, 64.0f}))
      << "brightness around its default";
}

// A value asked for, and what the device must then hold: clamped to the range, onto the step grid,
// or to the nearest menu entry.
struct ClampCase {
  const char* name;
  std::function<void(FakeV4l2Device&)> shape;
  std::function<void(V4l2CameraControls&)> request;
  // The control to look at and the raw value it must hold, in the device's own units or as a menu
  // index.
  std::uint32_t control;
  std::int32_t held;
};

class V4l2Clamping : public V4l2ControlsTest, public testing::WithParamInterface<ClampCase> {};

TEST_P(V4l2Clamping, DeviceHoldsTheNearestValueItAllows) {
  const ClampCase& c = GetParam();
  Start(c.shape);
  c.request(controls);
  // Looks at what the device holds and not at the writes, so a value the fake refused would fail
  // the test even if it had been sent.
  EXPECT_EQ(device->Held(c.control), c.held);
}

void PrintTo(const ClampCase& c, std::ostream* os) {
  *os << c.name;
}

// Enters manual mode first, because the fake refuses exposure writes while automatic exposure is
// on.
void Manual(V4l2CameraControls& c, float seconds, float iso) {
  c.SetExposureMode(ExposureMode::Manual);
  c.SetExposureDurationAndIso(seconds, iso);
}

// Puts exposure on the grid 3, 7, 11 and so on. Steps count from the minimum and not from zero:
// 0.011 s is 110 units, 107 above the minimum, which rounds to 27 steps and gives 3 + 108 = 111.
void ExposureOnStepsOfFour(FakeV4l2Device& d) {
  d.RemoveControl(V4L2_CID_EXPOSURE_ABSOLUTE);
  d.AddControl(Control(V4L2_CID_EXPOSURE_ABSOLUTE, V4l2ControlType::Integer, 3, 2047, 4, 251), 251);
  // The rule belongs to the control that was just replaced, so it is set up again for the new one;
  // otherwise this exposure would take writes in automatic mode too.
  d.Govern(V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
}

// The entries are thousandths of a stop. A bias of 1.4 means 1400, which is nearer to 1000 than to
// 2000, so index 3 is written. The webcam's brightness control is still there, and the row shows
// that the bias menu is used instead.
void BiasMenu(FakeV4l2Device& d) {
  d.AddControl(Control(V4L2_CID_AUTO_EXPOSURE_BIAS, V4l2ControlType::IntegerMenu, 0, 4, 1, 2, {0, 1, 2, 3, 4},
                       {-2000, -1000, 0, 1000, 2000}),
               2);
}

// The raw values follow from the scales. ISO 850 is halfway from 100 to 1600, so gain is 0.5 × 255
// = 127.5, rounded to 128. 0.01234 s is 123.4 units, held as 123. ISO 500 is 100 away from 400 and
// 300 away from 800, so the menu index is 2. Torch level 0.44 is 44 of 100 and goes to 40 on steps
// of 10. Requests beyond an end, such as 10 s or ISO 10, stop at that end.
INSTANTIATE_TEST_SUITE_P(
    Values, V4l2Clamping,
    testing::Values(
        ClampCase{
            "ExposureBelowRange", {}, [](auto& c) { Manual(c, 1e-6f, 400); }, V4L2_CID_EXPOSURE_ABSOLUTE, 3},
        ClampCase{"ExposureAboveRange",
                  {},
                  [](auto& c) { Manual(c, 10.0f, 400); },
                  V4L2_CID_EXPOSURE_ABSOLUTE,
                  2047},
        ClampCase{"ExposureInHundredsOfMicroseconds",
                  {},
                  [](auto& c) { Manual(c, 0.01234f, 400); },
                  V4L2_CID_EXPOSURE_ABSOLUTE,
                  123},
        ClampCase{"ExposureOntoStep", ExposureOnStepsOfFour, [](auto& c) { Manual(c, 0.011f, 400); },
                  V4L2_CID_EXPOSURE_ABSOLUTE, 111},
        ClampCase{"ExposureTopOffGrid", ExposureOnStepsOfFour, [](auto& c) { Manual(c, 1.0f, 400); },
                  V4L2_CID_EXPOSURE_ABSOLUTE, 2047},
        ClampCase{"GainMiddle", {}, [](auto& c) { Manual(c, 0.01f, 850); }, V4L2_CID_GAIN, 128},
        ClampCase{"GainAboveScale", {}, [](auto& c) { Manual(c, 0.01f, 6400); }, V4L2_CID_GAIN, 255},
        ClampCase{"GainBelowScale", {}, [](auto& c) { Manual(c, 0.01f, 10); }, V4L2_CID_GAIN, 0},
        ClampCase{"IsoNearestMenuValue", AddIsoMenu, [](auto& c) { Manual(c, 0.01f, 500); },
                  V4L2_CID_ISO_SENSITIVITY, 2},
        ClampCase{
            "BrightnessAboveRange", {}, [](auto& c) { c.SetExposureBias(100.0f); }, V4L2_CID_BRIGHTNESS, 64},
        ClampCase{
            "BrightnessRounded", {}, [](auto& c) { c.SetExposureBias(-3.4f); }, V4L2_CID_BRIGHTNESS, -3},
        ClampCase{"BiasNearestStop", BiasMenu, [](auto& c) { c.SetExposureBias(1.4f); },
                  V4L2_CID_AUTO_EXPOSURE_BIAS, 3},
        ClampCase{"TorchIntensityOntoStep", [](FakeV4l2Device& d) { AddTorch(d); },
                  [](auto& c) { c.SetTorchLevel(0.44f); }, V4L2_CID_FLASH_TORCH_INTENSITY, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// What reaches the device, in order: automatic controls off before the manual values they govern,
// a lock holding what the automatics had reached, repeats not sent again.
struct OrderCase {
  const char* name;
  std::function<void(FakeV4l2Device&)> shape;
  // Also receives the device, so that a row can move values as the automatics would, or unplug it.
  std::function<void(V4l2CameraControls&, FakeV4l2Device&)> act;
  // Compared as a whole, so an extra, missing or swapped write fails the row.
  Writes expected;
};

class V4l2WriteOrder : public V4l2ControlsTest, public testing::WithParamInterface<OrderCase> {};

TEST_P(V4l2WriteOrder, AutomaticOffBeforeManualValues) {
  const OrderCase& c = GetParam();
  Start(c.shape);
  c.act(controls, *device);
  EXPECT_EQ(device->Writes(), c.expected);
}

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, V4l2WriteOrder,
    testing::Values(OrderCase{"ManualValuesWaitForManualMode",
                              {},
                              [](auto& c, auto&) {
                                // In automatic mode the values are just remembered. Entering
                                // manual mode then switches the automatics off and sends 0.01 s as
                                // 100 and ISO 100 as gain 0.
                                c.SetExposureDurationAndIso(0.01f, 100.0f);
                                c.SetExposureMode(ExposureMode::Manual);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 100},
                               {V4L2_CID_GAIN, 0}}},
                    OrderCase{"ManualIsoTurnsAutomaticIsoOff",
                              AddIsoMenu,
                              [](auto& c, auto&) {
                                // Two automatics stand in the way here, exposure and ISO, and both
                                // are off before the first value goes out. ISO 800 is index 3 of
                                // the menu.
                                c.SetExposureDurationAndIso(0.02f, 800.0f);
                                c.SetExposureMode(ExposureMode::Manual);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_ISO_SENSITIVITY_AUTO, V4L2_ISO_SENSITIVITY_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 200},
                               {V4L2_CID_ISO_SENSITIVITY, 3}}},
                    OrderCase{"RepeatedManualValuesSentOnce",
                              {},
                              [](auto& c, auto&) {
                                // Entering manual mode without values sends those the device
                                // already has, 250 and 0. The first of the three calls then sends
                                // 50 for 0.005 s together with the gain, although that is still 0;
                                // the two repeats send nothing.
                                c.SetExposureMode(ExposureMode::Manual);
                                for (int frame = 0; frame < 3; ++frame)
                                  c.SetExposureDurationAndIso(0.005f, 100.0f);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 250},
                               {V4L2_CID_GAIN, 0},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 50},
                               {V4L2_CID_GAIN, 0}}},
                    OrderCase{"LockHoldsReachedExposure",
                              {},
                              [](auto& c, auto& d) {
                                // Moves the values after the probe, so the lock must read the
                                // device again: values remembered from the probe would be 250 and
                                // 0.
                                d.SetHeld(V4L2_CID_EXPOSURE_ABSOLUTE, 333);
                                d.SetHeld(V4L2_CID_GAIN, 40);
                                // The reached values are written back after the switch to manual,
                                // which pins them whatever the driver does to them when its
                                // automatics stop.
                                c.SetExposureMode(ExposureMode::Locked);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 333},
                               {V4L2_CID_GAIN, 40}}},
                    OrderCase{"BackToAutomaticExposure",
                              {},
                              [](auto& c, auto&) {
                                c.SetExposureMode(ExposureMode::Manual);
                                // Automatic exposure is aperture priority on this webcam. No
                                // values follow, since the fake would refuse them in that mode.
                                c.SetExposureMode(ExposureMode::Continuous);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 250},
                               {V4L2_CID_GAIN, 0},
                               {V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_APERTURE_PRIORITY}}},
                    OrderCase{"WhiteBalanceLockHoldsReachedTemperature",
                              {},
                              [](auto& c, auto& d) {
                                // Differs from the 4600 the webcam starts with, so the expected
                                // write proves that the lock took the current temperature.
                                d.SetHeld(V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5200);
                                c.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
                              },
                              {{V4L2_CID_AUTO_WHITE_BALANCE, 0}, {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 5200}}},
                    OrderCase{"FocusLockHoldsReachedPosition",
                              {},
                              [](auto& c, auto& d) {
                                // Follows the same path as white balance: read the position, turn
                                // the automatic off, write the position back.
                                d.SetHeld(V4L2_CID_FOCUS_ABSOLUTE, 85);
                                c.SetFocusMode(FocusMode::Locked);
                              },
                              {{V4L2_CID_FOCUS_AUTO, 0}, {V4L2_CID_FOCUS_ABSOLUTE, 85}}},
                    OrderCase{"TorchLevelBeforeLight",
                              [](FakeV4l2Device& d) { AddTorch(d); },
                              [](auto& c, auto&) {
                                // The intensity goes out before the LED is switched on, so the
                                // light does not come up at the old level of 50. Level 0 switches
                                // the LED off and leaves the intensity alone.
                                c.SetTorchLevel(1.0f);
                                c.SetTorchLevel(0.0f);
                              },
                              {{V4L2_CID_FLASH_TORCH_INTENSITY, 100},
                               {V4L2_CID_FLASH_LED_MODE, V4L2_FLASH_LED_MODE_TORCH},
                               {V4L2_CID_FLASH_LED_MODE, V4L2_FLASH_LED_MODE_NONE}}},
                    OrderCase{
                        "FlashIsStrobed",
                        [](FakeV4l2Device& d) { AddTorch(d); },
                        [](auto& c, auto&) { c.SetFlashMode(FlashMode::On); },
                        {{V4L2_CID_FLASH_LED_MODE, V4L2_FLASH_LED_MODE_FLASH}, {V4L2_CID_FLASH_STROBE, 1}}},
                    OrderCase{"ReturningDeviceGetsSettingsBack",
                              {},
                              [](auto& c, auto& d) {
                                // The settings are made on the live device, which then loses them:
                                // Return brings it back with its defaults. What Attach writes must
                                // therefore come from what the controls remember.
                                c.SetExposureMode(ExposureMode::Manual);
                                c.SetExposureDurationAndIso(0.004f, 1600.0f);
                                c.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
                                c.SetExposureBias(5.0f);
                                // Detached before the device goes, so the controls do not touch it
                                // again until Attach.
                                c.Detach();
                                d.Vanish();
                                d.Return();
                                // The handle was opened before the unplugging and stays unusable
                                // after Return, so the node has to be closed and opened anew.
                                d.Close();
                                ASSERT_EQ(d.Open("/dev/video0"), 0);
                                // Drops the writes from before the unplugging, so the expected
                                // list is the work of Attach alone. It has exposure first, with
                                // 0.004 s as 40 and ISO 1600 as gain 255, then brightness and
                                // white balance. Automatic focus is switched on as well, although
                                // the row made no request for it.
                                d.ClearWrites();
                                c.Attach(d);
                              },
                              {{V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL},
                               {V4L2_CID_EXPOSURE_ABSOLUTE, 40},
                               {V4L2_CID_GAIN, 255},
                               {V4L2_CID_BRIGHTNESS, 5},
                               {V4L2_CID_AUTO_WHITE_BALANCE, 0},
                               {V4L2_CID_WHITE_BALANCE_TEMPERATURE, 4600},
                               {V4L2_CID_FOCUS_AUTO, 1}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(V4l2ControlsTest, GettersTellWhatTheDeviceHolds) {
  Start([](FakeV4l2Device& d) {
    // This device keeps exposure on its own coarser grid and ignores brightness changes.
    d.SetAccept(V4L2_CID_EXPOSURE_ABSOLUTE, [](std::int32_t v) { return v / 10 * 10; });
    // Accepts the write but keeps 0, so the call succeeds and just reading back tells that nothing
    // changed.
    d.SetAccept(V4L2_CID_BRIGHTNESS, [](std::int32_t) { return 0; });
  });
  controls.SetExposureMode(ExposureMode::Manual);
  // 0.0123 s is sent as 123 and kept as 120 by the grid above, so the getter must answer 0.0120
  // and not the value asked for.
  controls.SetExposureDurationAndIso(0.0123f, 850.0f);
  EXPECT_EQ(controls.GetExposureMode(), ExposureMode::Manual);
  EXPECT_FLOAT_EQ(controls.ExposureDuration().value_or(-1), 0.0120f);
  // ISO 850 becomes gain 128, which reads back as about 852.9: the getter converts what the device
  // holds and does not echo the request.
  EXPECT_NEAR(controls.Iso(), 100.0f + 128.0f / 255.0f * 1500.0f, 0.01f);
  controls.SetExposureBias(6.0f);
  EXPECT_EQ(controls.ExposureBias(), 0.0f);

  // A lock reports Locked although the driver runs the same manual mode as Manual.
  controls.SetExposureMode(ExposureMode::Locked);
  // The reported mode has to be remembered by the controls, since the device's exposure menu reads
  // manual in both cases.
  EXPECT_EQ(controls.GetExposureMode(), ExposureMode::Locked);
}

TEST_F(V4l2ControlsTest, SamplingFollowsAutomaticExposureOnly) {
  Start();
  // Stands for the driver's automatics moving on: 166 units are 0.0166 s, and gain 255 is the top
  // of the scale, ISO 1600. The getters follow once Sample has read the device.
  device->SetHeld(V4L2_CID_EXPOSURE_ABSOLUTE, 166);
  device->SetHeld(V4L2_CID_GAIN, 255);
  controls.Sample();
  EXPECT_FLOAT_EQ(controls.ExposureDuration().value_or(-1), 0.0166f);
  EXPECT_FLOAT_EQ(controls.Iso(), 1600.0f);

  controls.SetExposureMode(ExposureMode::Manual);
  controls.SetExposureDurationAndIso(0.001f, 100.0f);
  device->SetHeld(V4L2_CID_EXPOSURE_ABSOLUTE, 400);  // a manual value only the app moves
  controls.Sample();
  // Still the 0.001 s that was set, though the device now holds 400, which would read as 0.04 s.
  // Sample leaves exposure alone in manual mode.
  EXPECT_FLOAT_EQ(controls.ExposureDuration().value_or(-1), 0.001f);
}

TEST_F(V4l2ControlsTest, SettingsWhileClosedAreHeldForTheDevice) {
  Start();
  controls.Detach();
  // Without a device the request is still taken in and the getter answers with it, while nothing
  // is written.
  controls.SetExposureMode(ExposureMode::Manual);
  controls.SetExposureDurationAndIso(0.002f, 100.0f);
  EXPECT_TRUE(device->Writes().empty());
  EXPECT_EQ(controls.GetExposureMode(), ExposureMode::Manual);
  // Attaching sends the remembered settings with no further request; 0.002 s arrives as 20 units,
  // which the fake accepts only because manual mode was written first.
  controls.Attach(*device);
  EXPECT_EQ(device->Held(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
  EXPECT_EQ(device->Held(V4L2_CID_EXPOSURE_ABSOLUTE), 20);
}

}  // namespace
