/*
 * Drives the manager's exposure controls on a synthetic camera: allowed ranges, sliders, direct
 * writes, mode changes, bias, storing and restoring, and the reapplying of manual exposure. A
 * typical test picks device options, starts the rig, sets a mode, calls ForgetLines, makes one
 * call and then compares the device, the desired values and the new log lines. Desired values
 * change at the call itself, while the values reported by frames follow only after scene.Step. In
 * manual mode each step also logs a write of its own, so where ForgetLines stands relative to Step
 * decides what a test counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Utils/MathUtils.h"
#include "engine/core/Format.h"
#include "tests/app/Common/Scripts/Managers/CameraAppRig.h"

namespace CameraAppTesting {
namespace {

using Common::Scripts::Utils::MathUtils;
using Platform::ValueRange;

// Expected log texts below contain this key literally, so the two must change together.
const std::string kStoreKey = "PostProcessingModule";

// A phone with exposure durations 0.00001 to 0.2 s, ISO 50 to 3200.
Platform::SyntheticCameraOptions PhoneCamera() {
  Platform::SyntheticCameraOptions options = SmallCamera();
  // With the margin and the fixed maxima the manager allows 0.00011 to 0.05 s and ISO 50.0001 to
  // 1600 on this camera. The expected numbers of the tests that use it rest on these limits.
  options.exposureDurationRange = {0.00001f, 0.2f};
  options.isoRange = {50.0f, 3200.0f};
  return options;
}

// The prefix "SetExposureDurationCamera" counts the writes alone. The line that follows each write
// starts with "SetExposureDuration," and does not match it.
int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  int n = 0;
  for (const auto& line : lines) n += line.starts_with(prefix) ? 1 : 0;
  return n;
}

// Compares with a few units of float rounding to spare, since the margins are added and subtracted
// in single precision.
void ExpectRange(ValueRange actual, ValueRange expected) {
  EXPECT_FLOAT_EQ(actual.min, expected.min);
  EXPECT_FLOAT_EQ(actual.max, expected.max);
}

// One simulated device and the ranges expected from the manager for it. The rows fill the fields
// by position, so the order of the fields matters.
struct RangeCase {
  std::string name;
  // What the device itself reports.
  ValueRange durations, isos, biases;
  // What the manager must allow after margin and maxima.
  ValueRange exposureRange, isoRange, biasRange;
};

// Lets GoogleTest print the case by name. It must share a namespace with RangeCase to be found.
void PrintTo(const RangeCase& c, std::ostream* os) {
  *os << c.name;
}

class ExposureRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(ExposureRangeTest, RangesKeepAMarginAndTheFixedMaxima) {
  const RangeCase& c = GetParam();
  Platform::SyntheticCameraOptions options = SmallCamera();
  options.exposureDurationRange = c.durations;
  options.isoRange = c.isos;
  options.exposureBiasRange = c.biases;
  CameraAppRig rig(options);
  rig.Start();
  ExpectRange(rig.manager->GetExposureRange(), c.exposureRange);
  ExpectRange(rig.manager->GetIsoRange(), c.isoRange);
  ExpectRange(rig.manager->GetExposureBiasRange(), c.biasRange);

  const ValueRange exposure = rig.manager->GetExposureRange();
  // Both ends are inclusive. That also covers a range that has shrunk to a single value, such as
  // 0.05 to 0.05.
  EXPECT_TRUE(rig.manager->IsExposureInAllowedRange(exposure.min));
  EXPECT_TRUE(rig.manager->IsExposureInAllowedRange(exposure.max));
  EXPECT_FALSE(rig.manager->IsExposureInAllowedRange(exposure.max + 0.001f));
  // The step is smaller than the 0.0001 margin. On the phone, 0.00011 - 0.00001 = 0.0001 s is
  // still within the device's own limits, yet it must be rejected, so the margin is part of the
  // check.
  EXPECT_FALSE(rig.manager->IsExposureInAllowedRange(exposure.min - 0.00001f));
  const ValueRange iso = rig.manager->GetIsoRange();
  EXPECT_TRUE(rig.manager->IsIsoInAllowedRange(iso.min));
  EXPECT_TRUE(rig.manager->IsIsoInAllowedRange(iso.max));
  EXPECT_FALSE(rig.manager->IsIsoInAllowedRange(iso.max + 1.0f));
  EXPECT_FALSE(rig.manager->IsIsoInAllowedRange(iso.min - 0.001f));
}

// Each minimum gains 0.0001 and each maximum loses 0.0001; then duration is capped at 0.05 and ISO
// at 1600. Phone: 0.2 - 0.0001 = 0.1999 becomes 0.05. ShortDurations: 1600 - 0.0001 is already
// below the cap and keeps its margin. Bias has no fixed maximum, but a range of 0 to 0 would turn
// into 0.0001 to -0.0001, so the minimum is pulled down to -0.0001.
INSTANTIATE_TEST_SUITE_P(Devices, ExposureRangeTest,
                         ::testing::Values(RangeCase{"Phone",
                                                     {0.00001f, 0.2f},
                                                     {50.0f, 3200.0f},
                                                     {-8.0f, 8.0f},
                                                     {0.00001f + 0.0001f, 0.05f},
                                                     {50.0f + 0.0001f, 1600.0f},
                                                     {-8.0f + 0.0001f, 8.0f - 0.0001f}},
                                           // Below the fixed maxima the device's own maxima keep their
                                           // margin; a minimum above the fixed maximum is pulled down to it.
                                           RangeCase{"SlowSensor",
                                                     {0.06f, 1.0f},
                                                     {100.0f, 800.0f},
                                                     {-2.0f, 2.0f},
                                                     {0.05f, 0.05f},
                                                     {100.0f + 0.0001f, 800.0f - 0.0001f},
                                                     {-2.0f + 0.0001f, 2.0f - 0.0001f}},
                                           RangeCase{"ShortDurations",
                                                     {0.001f, 0.04f},
                                                     {25.0f, 1600.0f},
                                                     {0.0f, 0.0f},
                                                     {0.001f + 0.0001f, 0.04f - 0.0001f},
                                                     {25.0f + 0.0001f, 1600.0f - 0.0001f},
                                                     {-0.0001f, -0.0001f}}),
                         [](const auto& info) { return info.param.name; });

TEST(ExposureControlTest, BeforeAFrameTheNormalisedSettersDoNothingAndTheGettersReadZero) {
  CameraAppRig rig;
  // The rig is stepped but not started, so the manager has neither current nor desired values, as
  // the two empty optionals below confirm.
  rig.scene.Step(2);
  rig.ForgetLines();
  rig.manager->SetExposureNormalized(0.5f);
  rig.manager->SetIsoNormalized(0.5f);
  EXPECT_TRUE(rig.NewLines().empty());
  EXPECT_EQ(rig.manager->GetExposureNormalized(), 0.0f);
  EXPECT_EQ(rig.manager->GetIsoNormalized(), 0.0f);
  // With no camera to ask, the mode reads as Continuous and every capability question below is
  // answered with false.
  EXPECT_EQ(rig.manager->GetExposureMode(), ExposureMode::Continuous);
  EXPECT_FALSE(rig.manager->GetCurrentCameraValues().has_value());
  EXPECT_FALSE(rig.manager->DesiredCameraValues().has_value());
  EXPECT_FALSE(rig.manager->SupportsManualExposure());
  EXPECT_FALSE(rig.manager->SupportsFlashSignal());
  EXPECT_FALSE(rig.manager->IsCameraUserFacing());
  // Nothing to apply yet.
  rig.manager->ApplyDesiredCameraValues();
  // The forced variant is included: forcing must not get past missing desired values.
  rig.manager->ApplyDesiredCameraValues_ExposureDurationIsoOnly();
  rig.manager->ForceApplyDesiredCameraValues_ExposureIsoOnly();
  rig.manager->FixExposureManualMode_Android();
  EXPECT_TRUE(rig.NewLines().empty());
}

TEST(ExposureControlTest, SliderHalfWayInManualSetsAFifthOfTheRangeAndReadsBackHalfWay) {
  CameraAppRig rig(PhoneCamera());
  rig.Start();
  // While automatic, the slider goes with the ISO the frames report.
  rig.ForgetLines();
  rig.manager->SetExposureNormalized(0.5f);
  const std::vector<std::string> automatic = rig.NewLines();
  // One slider call logs five lines: the input, the scaled input, the range, the write and the
  // resulting values. Index 3 is therefore the write.
  ASSERT_EQ(automatic.size(), 5u);
  // The ISO written is the frame's own, raised to the range minimum if it lies below it.
  EXPECT_EQ(automatic[3].substr(automatic[3].find(" isoValue: ")),
            Engine::Format(" isoValue: {0}",
                           std::max(rig.manager->CurrentCameraIso(), rig.manager->GetIsoRange().min)));

  // In manual exposure, with the ISO the user set (before any frame has reported it).
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.scene.Step(2);
  rig.manager->SetExposureDurationCamera(0.03f, 400.0f);
  // Makes sure the frames have not caught up with ISO 400. When 400 is written below, it can then
  // only have come from the desired values, not from a frame.
  ASSERT_NE(rig.manager->CurrentCameraIso(), 400.0f);
  // Taken before the call, because the third log line prints the duration from before the write
  // although its text says "new".
  const float durationBefore = rig.manager->CurrentCameraExposureDuration();
  const ValueRange range = rig.manager->GetExposureRange();
  rig.ForgetLines();

  rig.manager->SetExposureNormalized(0.5f);

  const auto& desired = *rig.manager->DesiredCameraValues();
  const float duration = desired.ExposureDurationCameraValue();
  const float iso = desired.IsoCameraValue();
  // The slider is not linear. ScalePercentage(0.5, 13) is about 0.2171 and the range is 0.05 -
  // 0.00011 = 0.04989 wide, so the result is 0.00011 + 0.04989 * 0.2171, about 0.01094 s.
  EXPECT_NEAR(duration, 0.00011f + 0.04989f * 0.2171f, 2e-6f);
  EXPECT_NEAR(duration, 0.01094f, 1e-5f);
  EXPECT_EQ(iso, 400.0f);
  EXPECT_FLOAT_EQ(rig.Device().ExposureDuration(), duration);
  // No frame has run since the write, so the getter must not wait for one. It also has to undo the
  // scaling: without that it would read about 0.217.
  EXPECT_NEAR(rig.manager->GetExposureNormalized(), 0.5f, 1e-4f);
  const std::vector<std::string> lines = rig.NewLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "SetExposureNormalized input percentage: 0.5");
  EXPECT_EQ(lines[1], Engine::Format("SetExposureNormalized percentage scaled: {0}",
                                     MathUtils::ScalePercentage(0.5f, 13.0f)));
  EXPECT_EQ(lines[2],
            Engine::Format("ExposureIso, SetExposure-Value-Normalized, new actual value: {0} Range: {1}",
                           durationBefore, RangeText(range)));
  EXPECT_EQ(lines[3],
            Engine::Format("SetExposureDurationCamera durationValue: {0} isoValue: {1}", duration, iso));
  EXPECT_EQ(
      lines[4],
      Engine::Format(
          "SetExposureDuration, desiredValues are Duration {0} ISO {1} | ValuesNow: Duration {2} ISO {3} "
          "Mode Manual",
          duration, iso, rig.Device().ExposureDuration(), rig.Device().Iso()));

  // The frames then report it, and the slider still reads half way.
  rig.scene.Step(3);
  // Now the frames carry the new duration, and the reading must not jump when they do.
  EXPECT_FLOAT_EQ(rig.manager->CurrentCameraExposureDuration(), duration);
  EXPECT_NEAR(rig.manager->GetExposureNormalized(), 0.5f, 1e-4f);
  EXPECT_EQ(rig.Device().GetExposureMode(), ExposureMode::Manual);
}

TEST(ExposureControlTest, AMinimumAboveTheFixedMaximumReadsZeroAndSetsTheMaximum) {
  Platform::SyntheticCameraOptions options = SmallCamera();
  // The shortest duration, 0.06 s, lies above the fixed maximum of 0.05 s, so the allowed range is
  // 0.05 to 0.05 and has no width.
  options.exposureDurationRange = {0.06f, 1.0f};
  CameraAppRig rig(options);
  rig.Start();
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.scene.Step();
  // Finding the position in a range without width would mean dividing by 0. The getter has to give
  // a plain 0 here, not NaN.
  EXPECT_EQ(rig.manager->GetExposureNormalized(), 0.0f);
  for (float slider : {0.0f, 0.7f, 1.0f}) {
    SCOPED_TRACE(slider);
    rig.manager->SetExposureNormalized(slider);
    // Every slider position lands on the one value left, since any fraction of a width of 0 adds
    // nothing.
    EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(), 0.05f);
    EXPECT_EQ(rig.manager->GetExposureNormalized(), 0.0f);
  }
}

TEST(ExposureControlTest, SetIsoNormalizedIsLinearAndClampsTheSlider) {
  // Unlike the exposure slider this one is not scaled: 0.5 gives 50.0001 + 0.5 * (1600 - 50.0001)
  // = 825.00005. Sliders of 2 and -1 count as 1 and 0. The ISO changes from each row to the next,
  // so a call that did nothing would fail.
  const struct {
    float slider;
    float iso;
    float reads;
  } cases[] = {
      {2.0f, 1600.0f, 1.0f}, {-1.0f, 50.0001f, 0.0f}, {0.5f, 825.00005f, 0.5f}, {1.0f, 1600.0f, 1.0f}};
  CameraAppRig rig(PhoneCamera());
  rig.Start();
  rig.manager->SetExposureMode(ExposureMode::Manual);
  // Duration and ISO are written together, so the ISO slider has to pass the desired duration
  // along. The check for 0.01 in each row guards that.
  rig.manager->SetExposureDurationCamera(0.01f, 100.0f);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slider);
    // Needed in every round, because the Step at the end of the previous one reapplies manual
    // exposure and logs lines of its own.
    rig.ForgetLines();
    rig.manager->SetIsoNormalized(c.slider);
    const auto& desired = *rig.manager->DesiredCameraValues();
    EXPECT_FLOAT_EQ(desired.IsoCameraValue(), c.iso);
    EXPECT_FLOAT_EQ(desired.ExposureDurationCameraValue(), 0.01f);
    EXPECT_FLOAT_EQ(rig.Device().Iso(), c.iso);
    EXPECT_NEAR(rig.manager->GetIsoNormalized(), c.reads, 1e-6f);
    // Only the lines of the duration-and-ISO write.
    const std::vector<std::string> lines = rig.NewLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Engine::Format("SetExposureDurationCamera durationValue: {0} isoValue: {1}", 0.01f,
                                       desired.IsoCameraValue()));
    rig.scene.Step();
  }
}

TEST(ExposureControlTest, SetExposureDurationCameraClampsAndKeepsTheModeAsItIs) {
  CameraAppRig rig(PhoneCamera());
  rig.Start();
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.ForgetLines();
  // Both arguments are above the maxima. The log shows the clamped values, so clamping happens
  // before the line is written.
  rig.manager->SetExposureDurationCamera(1.0f, 10000.0f);
  EXPECT_EQ(
      rig.NewLines(),
      (std::vector<std::string>{
          "SetExposureDurationCamera durationValue: 0.05 isoValue: 1600",
          "SetExposureDuration, desiredValues are Duration 0.05 ISO 1600 | ValuesNow: Duration 0.05 ISO 1600 "
          "Mode Manual"}));
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(), 0.05f);
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->IsoCameraValue(), 1600.0f);

  // Zero is clamped up to the minimum here, whereas applying a snapshot with a zero duration or
  // ISO is refused with a warning.
  rig.manager->SetExposureDurationCamera(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(), 0.00011f);
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->IsoCameraValue(), 50.0001f);

  // In automatic exposure the call leaves the mode alone.
  CameraAppRig automatic(PhoneCamera());
  automatic.Start();
  automatic.ForgetLines();
  automatic.manager->SetExposureDurationCamera(0.01f, 100.0f);
  EXPECT_EQ(automatic.Device().GetExposureMode(), ExposureMode::Continuous);
  const std::vector<std::string> lines = automatic.NewLines();
  ASSERT_EQ(lines.size(), 2u);
  // The first pair is what was asked for and the second is read from the device, so in automatic
  // exposure the two need not agree.
  EXPECT_EQ(lines[1],
            Engine::Format("SetExposureDuration, desiredValues are Duration 0.01 ISO 100 | ValuesNow: "
                           "Duration {0} ISO {1} Mode Continuous",
                           automatic.Device().ExposureDuration(), automatic.Device().Iso()));
}

TEST(ExposureControlTest, SetExposureModeRaisesItsEventOnlyForAChangeButAlwaysKeepsTheMode) {
  CameraAppRig rig;
  rig.Start();
  std::vector<ExposureMode> changes;
  // Collecting the modes in a list, rather than setting a flag, also shows how often the event is
  // raised.
  rig.manager->OnExposureModeChanged.Add([&](ExposureMode mode) { changes.push_back(mode); });

  // Locked behind the manager's back: asking for Locked changes nothing on the device.
  rig.Device().SetExposureMode(ExposureMode::Locked);
  // Device and desired values must disagree at this point, or the check that the desired mode
  // changes would prove nothing.
  ASSERT_EQ(rig.manager->DesiredCameraValues()->ExposureMode(), ExposureMode::Continuous);
  rig.ForgetLines();
  // The comparison is with the device's mode. As that is Locked already, neither the event nor the
  // "was set" line follows, but the desired mode is still brought up to Locked.
  rig.manager->SetExposureMode(ExposureMode::Locked);
  EXPECT_TRUE(changes.empty());
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureMode(), ExposureMode::Locked);
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"Try Set exposure To: Locked"});

  // This one is a real change on the device, so it raises one event and adds the second line.
  rig.manager->SetExposureMode(ExposureMode::Continuous);
  EXPECT_EQ(changes, std::vector<ExposureMode>{ExposureMode::Continuous});
  EXPECT_EQ(rig.manager->GetExposureMode(), ExposureMode::Continuous);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureMode(), ExposureMode::Continuous);
  EXPECT_EQ(rig.NewLines(), (std::vector<std::string>{"Try Set exposure To: Continuous",
                                                      "Exposure mode was set to: Continuous"}));
}

TEST(ExposureControlTest, AnUnsupportedExposureModeIsRefusedWithItsLine) {
  Platform::SyntheticCameraOptions options = SmallCamera();
  options.manualExposure = false;
  CameraAppRig rig(options);
  rig.Start();
  EXPECT_FALSE(rig.manager->SupportsManualExposure());
  bool raised = false;
  rig.manager->OnExposureModeChanged.Add([&](ExposureMode) { raised = true; });
  rig.ForgetLines();

  rig.manager->SetExposureMode(ExposureMode::Manual);

  EXPECT_EQ(rig.NewLines(),
            (std::vector<std::string>{"Try Set exposure To: Manual",
                                      "Exposure mode Manual is not supported, set-try denied"}));
  EXPECT_FALSE(raised);
  EXPECT_EQ(rig.Device().GetExposureMode(), ExposureMode::Continuous);
  // A refused mode must not be kept as desired either, or a later apply would try it again.
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureMode(), ExposureMode::Continuous);
  // Without manual exposure the bias reads 0.
  rig.manager->SetExposureBiasValue(2.0f);
  EXPECT_EQ(rig.manager->GetExposureBias(), 0.0f);
  // A bias of 0 would normally read as 0.5, the middle of the slider. Without manual exposure the
  // reading is 0 instead.
  EXPECT_EQ(rig.manager->GetExposureBiasNormalized(), 0.0f);
}

TEST(ExposureControlTest, SetAllCameraModesToLockedKeepsManualExposureUnlessOverridden) {
  // The flag matters only if exposure is manual beforehand: Manual without it stays Manual, and
  // the other three rows end up Locked.
  const struct {
    ExposureMode before;
    // A legal field name, since "override" has its special meaning in C++ only after a member
    // function's declarator.
    bool override;
    ExposureMode after;
  } cases[] = {
      {ExposureMode::Continuous, false, ExposureMode::Locked},
      {ExposureMode::Continuous, true, ExposureMode::Locked},
      {ExposureMode::Manual, false, ExposureMode::Manual},
      {ExposureMode::Manual, true, ExposureMode::Locked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Platform::EnumName(c.before)) + (c.override ? " overridden" : ""));
    // Each row gets a fresh rig, so no modes locked by an earlier row carry over.
    CameraAppRig rig;
    rig.Start();
    rig.manager->SetExposureMode(c.before);
    rig.manager->SetAllCameraModesToLocked(c.override);
    SpyCameraDevice& device = rig.Device();
    const auto& desired = *rig.manager->DesiredCameraValues();
    EXPECT_EQ(device.GetExposureMode(), c.after);
    EXPECT_EQ(desired.ExposureMode(), c.after);
    EXPECT_EQ(device.GetFocusMode(), FocusMode::Locked);
    EXPECT_EQ(desired.FocusMode(), FocusMode::Locked);
    EXPECT_EQ(device.GetWhiteBalanceMode(), WhiteBalanceMode::Locked);
    EXPECT_EQ(desired.WhiteBalanceMode(), WhiteBalanceMode::Locked);
    // Stabilization is switched off rather than locked, and this happens in every row, whatever
    // the flag says.
    EXPECT_EQ(device.GetVideoStabilizationMode(), VideoStabilizationMode::Off);
    EXPECT_EQ(desired.VideoStabilizationMode(), VideoStabilizationMode::Off);
  }
}

TEST(ExposureControlTest, TheFirstStoreWinsAndRestoreBringsItBackAndPurgesTheKey) {
  CameraAppRig rig(PhoneCamera());
  rig.Start();
  // What the user had before the recording: manual exposure, a bias and 24 frames a second.
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.manager->SetExposureDurationCamera(0.01f, 200.0f);
  rig.manager->SetExposureBiasValue(1.5f);
  rig.manager->SetCameraPreviewFrameRate(24);
  // Gives the frames time to report the values just set before they are stored.
  rig.scene.Step(3);
  rig.ForgetLines();

  // The second argument overrides manual exposure, which is why the device reads Locked below and
  // not Manual.
  rig.manager->SetAllCameraModesToLockedAndStorePreviousValues(kStoreKey, true);
  EXPECT_TRUE(rig.manager->HasStoredCameraValues(kStoreKey));
  EXPECT_TRUE(rig.NewLines(Engine::LogLevel::Error).empty());
  EXPECT_EQ(rig.Device().GetExposureMode(), ExposureMode::Locked);
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Locked);

  // A second preparation before any restore, with other values meanwhile.
  rig.manager->SetExposureBiasValue(-3.0f);
  rig.manager->SetCameraPreviewFrameRate(15);
  // Bias, frame rate, duration and ISO now all differ from the stored ones, so the checks after
  // the restore can tell which snapshot came back.
  rig.manager->SetExposureDurationCamera(0.03f, 800.0f);
  rig.scene.Step(3);
  // The store is refused with an error and the first snapshot stays. The restore must therefore
  // bring 1.5, 24, 0.01 and 200, not -3, 15, 0.03 and 800.
  rig.manager->SetAllCameraModesToLockedAndStorePreviousValues(kStoreKey, true);
  EXPECT_EQ(rig.NewLines(Engine::LogLevel::Error),
            std::vector<std::string>{
                "The CameraDeviceValuesRestoreDict strictly only allows saving once with the same "
                "key. please purge values before otherwise."});

  rig.manager->RestoreCameraValuesAndPurge(kStoreKey);

  EXPECT_FALSE(rig.manager->HasStoredCameraValues(kStoreKey));
  const std::vector<std::string> lines = rig.NewLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "RestoreCameraValuesAndPurge: PostProcessingModule");
  SpyCameraDevice& device = rig.Device();
  const auto& desired = *rig.manager->DesiredCameraValues();
  EXPECT_EQ(device.GetExposureMode(), ExposureMode::Manual);
  EXPECT_EQ(device.GetFocusMode(), FocusMode::Continuous);
  EXPECT_EQ(device.GetWhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(device.GetVideoStabilizationMode(), VideoStabilizationMode::Standard);
  EXPECT_EQ(device.ExposureBias(), 1.5f);
  EXPECT_FLOAT_EQ(device.ExposureDuration(), 0.01f);
  EXPECT_FLOAT_EQ(device.Iso(), 200.0f);
  EXPECT_EQ(device.FrameRate(), 24);
  EXPECT_EQ(desired.ExposureMode(), ExposureMode::Manual);
  EXPECT_EQ(desired.FocusMode(), FocusMode::Continuous);
  EXPECT_EQ(desired.WhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(desired.VideoStabilizationMode(), VideoStabilizationMode::Standard);
  EXPECT_EQ(desired.ExposureBiasCameraValue(), 1.5f);
  EXPECT_FLOAT_EQ(desired.ExposureDurationCameraValue(), 0.01f);
  EXPECT_FLOAT_EQ(desired.IsoCameraValue(), 200.0f);
  EXPECT_EQ(desired.FrameRateCameraValue(), 24);
  // The manual values stay applied in the frames that follow.
  rig.scene.Step(3);
  // The frames go on using 0.01 s because the restore also put the desired values back, and those
  // are what manual exposure reapplies on each frame.
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().exposureDuration, 0.01f);

  // The key is free again.
  rig.manager->StoreCurrentCameraValues(kStoreKey);
  // A store under a key in use would have logged an error. The clean error log shows that the
  // restore freed the key.
  EXPECT_TRUE(rig.manager->HasStoredCameraValues(kStoreKey));
  EXPECT_TRUE(rig.NewLines(Engine::LogLevel::Error).empty());
}

TEST(ExposureControlTest, RestoringAnAutomaticSnapshotWritesNoDurationOrIso) {
  CameraAppRig rig;
  rig.Start();
  // Stored while exposure is still Continuous, before the modes are locked.
  rig.manager->StoreCurrentCameraValues(kStoreKey);
  rig.manager->SetAllCameraModesToLocked(false);
  ASSERT_EQ(rig.Device().GetExposureMode(), ExposureMode::Locked);
  rig.scene.Step(2);
  rig.ForgetLines();

  rig.manager->RestoreCameraValuesAndPurge(kStoreKey);

  const std::vector<std::string> lines = rig.NewLines();
  // An automatic snapshot also holds a duration and an ISO, but writing them back is pointless
  // when the camera chooses its own. Only the modes have to return.
  EXPECT_EQ(CountPrefix(lines, "SetExposureDurationCamera"), 0);
  EXPECT_EQ(rig.Device().GetExposureMode(), ExposureMode::Continuous);
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Continuous);
  EXPECT_EQ(rig.Device().GetWhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(rig.Device().GetVideoStabilizationMode(), VideoStabilizationMode::Standard);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureMode(), ExposureMode::Continuous);
}

// While the app is paused there is no camera to apply a snapshot to: it stays for the restore after
// the camera is back, and the desired bias is not overwritten for want of a range.
TEST(ExposureControlTest, ARestoreWhilePausedKeepsTheSnapshotForLater) {
  CameraAppRig rig;
  rig.Start();
  rig.manager->StoreCurrentCameraValues(kStoreKey);
  rig.manager->SetAllCameraModesToLocked(false);
  // A copy, not a reference into the desired values, so it still holds the old bias after the
  // calls below.
  const float bias = rig.manager->DesiredCameraValues()->ExposureBiasCameraValue();
  rig.scene.Scene().SendPause(true);
  rig.scene.Step(2);
  rig.ForgetLines();
  rig.manager->RestoreCameraValuesAndPurge(kStoreKey);
  rig.manager->SetExposureBiasValue(3.0f);
  // The list must match as a whole, so the restore warns once and the bias call adds no warning.
  EXPECT_EQ(rig.NewLines(Engine::LogLevel::Warning),
            std::vector<std::string>{"[DeviceCameraManager] No camera is running: the values stored under "
                                     "PostProcessingModule are kept for a later restore"});
  EXPECT_TRUE(rig.manager->HasStoredCameraValues(kStoreKey));
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureBiasCameraValue(), bias);

  rig.scene.Scene().SendPause(false);
  // The camera takes some frames to come back after the pause. The limit of 30 steps ends the loop
  // if it never does, and the next line then fails the test.
  for (int i = 0; i < 30 && !rig.camera->ActiveDevice(); ++i) rig.scene.Step();
  ASSERT_NE(rig.camera->ActiveDevice(), nullptr);
  // The same call as during the pause now finds a camera, so it applies the snapshot and removes
  // the key.
  rig.manager->RestoreCameraValuesAndPurge(kStoreKey);
  EXPECT_FALSE(rig.manager->HasStoredCameraValues(kStoreKey));
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Continuous);
}

TEST(ExposureControlTest, RestoringAnUnknownKeyOnlyLogs) {
  CameraAppRig rig;
  rig.Start();
  // Moves focus off its default, so a restore that wrongly reset the modes would show.
  rig.manager->SetFocusMode(FocusMode::Locked);
  rig.manager->StoreCurrentCameraValues("other");
  rig.ForgetLines();
  rig.manager->RestoreCameraValuesAndPurge(kStoreKey);
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"RestoreCameraValuesAndPurge: PostProcessingModule"});
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Locked);
  // A miss must not use up a snapshot stored under a different key.
  EXPECT_TRUE(rig.manager->HasStoredCameraValues("other"));

  rig.manager->ResetCameraValuesRestoreDict();
  EXPECT_FALSE(rig.manager->HasStoredCameraValues("other"));
  // Storing under the same key without an error shows that the reset really emptied the
  // dictionary.
  rig.manager->StoreCurrentCameraValues("other");
  EXPECT_TRUE(rig.NewLines(Engine::LogLevel::Error).empty());
}

TEST(ExposureControlTest, NormalisedBiasSpansMinusEightToEight) {
  // Slider times factor is clamped to 0..1 and mapped to -8 + 16 * t, so 0.75 gives 4. Reading
  // back divides by the factor and stops at 1: with factor 2 a bias of 7.9999 reads about 0.5. The
  // getter always uses the factor, even if the setter ignored it, so in the third row about 1 /
  // 0.5 = 2 is cut to 1.
  const struct {
    float factor;
    float slider;
    bool ignoreFactor;
    float bias;
    float reads;
  } cases[] = {
      {1.0f, 0.5f, true, 0.0f, 0.5f},       {0.5f, 1.0f, false, 0.0f, 1.0f},  // the factor halves the slider
      {0.5f, 1.0f, true, 7.9999f, 1.0f},     // ignored factor; +8 kept inside the device's range
      {1.0f, -0.2f, false, -7.9999f, 0.0f},  // below 0: -8
      {1.0f, 0.75f, false, 4.0f, 0.75f},    {2.0f, 0.75f, false, 7.9999f, 0.5f},  // 1.5 counts as 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.factor << " " << c.slider << " " << c.ignoreFactor);
    CameraAppRig rig;
    rig.Start();
    // No row expects 3, so a setter that did nothing could not pass.
    rig.manager->SetExposureBiasValue(3.0f);
    rig.manager->SetAppSpecificExposureBiasFactor(c.factor);
    EXPECT_EQ(rig.manager->GetAppSpecificExposureBiasFactor(), c.factor);
    rig.manager->SetExposureBiasNormalized(c.slider, c.ignoreFactor);
    EXPECT_FLOAT_EQ(rig.Device().ExposureBias(), c.bias);
    EXPECT_FLOAT_EQ(rig.manager->GetExposureBias(), c.bias);
    EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->ExposureBiasCameraValue(), c.bias);
    EXPECT_NEAR(rig.manager->GetExposureBiasNormalized(), c.reads, 1e-4f);
  }
}

TEST(ExposureControlTest, ManualExposureIsReappliedEveryFrameSoThePictureUsesTheDesiredValues) {
  CameraAppRig rig;
  rig.Start();
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.manager->SetExposureDurationCamera(0.002f, 100.0f);
  rig.scene.Step(3);
  // The reference brightness for both comparisons below. The steps before it let the picture catch
  // up with the new exposure.
  const double shortExposure = rig.Brightness();
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().exposureDuration, 0.002f);
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().iso, 100.0f);

  // Once per frame, with its second line.
  rig.ForgetLines();
  rig.scene.Step(5);
  const std::vector<std::string> lines = rig.NewLines();
  EXPECT_EQ(
      std::count(lines.begin(), lines.end(), "SetExposureDurationCamera durationValue: 0.002 isoValue: 100"),
      5);
  EXPECT_EQ(CountPrefix(lines, "SetExposureDuration, desiredValues are Duration 0.002 ISO 100 | "), 5);

  // The device drifts off the manual values; the next update puts them back.
  rig.Device().SetExposureDurationAndIso(0.2f, 3200.0f);
  rig.scene.Step();
  EXPECT_FLOAT_EQ(rig.Device().ExposureDuration(), 0.002f);
  EXPECT_FLOAT_EQ(rig.Device().Iso(), 100.0f);
  // The device is right again after one step, but the picture is checked only after two more.
  rig.scene.Step(2);
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().exposureDuration, 0.002f);
  // The margin is part relative and part fixed, so it does not shrink to almost nothing for a dark
  // picture.
  EXPECT_NEAR(rig.Brightness(), shortExposure, shortExposure * 0.15 + 2.0);

  // Ten times the duration: a clearly brighter picture.
  rig.manager->SetExposureDurationCamera(0.02f, 100.0f);
  rig.scene.Step(3);
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().exposureDuration, 0.02f);
  // Asks for much less than ten times the brightness, so the check does not depend on the picture
  // brightening in proportion to the duration.
  EXPECT_GT(rig.Brightness(), shortExposure * 1.5 + 10.0);
}

}  // namespace
}  // namespace CameraAppTesting
