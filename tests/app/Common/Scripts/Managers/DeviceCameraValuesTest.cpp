/*
 * Checks a camera settings snapshot on its own, then through the manager it writes itself to. The
 * plain tests build the snapshot from a synthetic device and read its getters, its derived
 * frame-rate limit and its text form. The others start a CameraAppRig, copy the manager's current
 * values, change the copy and apply it back. Applying goes through the manager, so results show up
 * in the device, in the manager's desired values and in the log. ForgetLines has to come after
 * Start and the setup, just before the call under test, or setup lines would be counted too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/DeviceCameraValues.h"
#include "platform/camera/synthetic/SyntheticCameraDevice.h"
#include "tests/app/Common/Scripts/Managers/CameraAppRig.h"

namespace CameraAppTesting {
namespace {

using Vantori::Common::DeviceCameraValues;

// The options are left at their defaults, and the text-form test spells those defaults out in its
// expected strings, so a changed default range or frame rate fails there.
Platform::SyntheticCameraDevice BackCamera() {
  return Platform::SyntheticCameraDevice("back", Platform::CameraFacing::World,
                                         Platform::SyntheticCameraOptions{});
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

int CountPrefix(const std::vector<std::string>& lines, const std::string& prefix) {
  // Matching the start only lets one prefix count writes whose duration and ISO differ from case
  // to case.
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
}

TEST(DeviceCameraValuesTest, ASnapshotReadsTheDeviceButTakesDurationAndIsoFromItsArguments) {
  Platform::SyntheticCameraOptions options;
  options.exposureBiasRange = {-4.0f, 6.0f};
  options.exposureDurationRange = {0.001f, 0.25f};
  options.isoRange = {100.0f, 1600.0f};
  Platform::SyntheticCameraDevice device("back", Platform::CameraFacing::World, options);
  // The modes, ranges, bias and rate set on this device all differ from the synthetic defaults, so
  // a snapshot that fell back to defaults would be noticed.
  device.SetFocusMode(FocusMode::Locked);
  device.SetExposureMode(ExposureMode::Locked);
  device.SetVideoStabilizationMode(VideoStabilizationMode::Off);
  device.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  device.SetExposureBias(1.5f);
  device.SetFrameRate(15);

  // 0.02 and 400 are never set on the device. Reading them back below shows that these two come
  // from the arguments, while everything else comes from the device.
  const DeviceCameraValues values(device, 0.02f, 400.0f);

  EXPECT_EQ(values.FocusMode(), FocusMode::Locked);
  EXPECT_EQ(values.ExposureMode(), ExposureMode::Locked);
  EXPECT_EQ(values.VideoStabilizationMode(), VideoStabilizationMode::Off);
  EXPECT_EQ(values.WhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(values.ExposureDurationCameraValue(), 0.02f);
  EXPECT_EQ(values.IsoCameraValue(), 400.0f);
  EXPECT_EQ(values.ExposureBiasCameraValue(), 1.5f);
  EXPECT_EQ(values.FrameRateCameraValue(), 15);
  EXPECT_EQ(values.ExposureBiasRange(), (Platform::ValueRange{-4.0f, 6.0f}));
  EXPECT_EQ(values.ExposureDurationRange(), (Platform::ValueRange{0.001f, 0.25f}));
  EXPECT_EQ(values.IsoRange(), (Platform::ValueRange{100.0f, 1600.0f}));
}

TEST(DeviceCameraValuesTest, MaxFrameRateIsOneOverTheDurationRoundedHalvesToEven) {
  // The limit is 1 / duration, so 0.04 s gives 25. A duration of 0 or less has no such limit and
  // gives -1, which keeps it apart from the real result 0 that a 2 s exposure rounds to.
  const struct {
    float duration;
    std::int32_t fps;
  } cases[] = {
      {0.04f, 25},      {0.05f, 20}, {1.0f / 30.0f, 30},
      {0.001f, 1000},   {2.0f, 0},  // 0.5: the even neighbour is 0, not 1
      {0.4f, 2},                    // 2.5 → 2, not 3
      {2.0f / 9.0f, 4},             // 4.5 → 4
      {0.0f, -1},       {-0.1f, -1},
  };
  const Platform::SyntheticCameraDevice device = BackCamera();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    // The 0.01 s passed here would give 100, which no row expects. The limit therefore has to
    // follow the setter and not stay as it was at construction.
    DeviceCameraValues values(device, 0.01f, 100.0f);
    values.SetExposureDurationCameraValue(c.duration);
    EXPECT_EQ(values.MaxFrameRateExposureDurationCameraValue(), c.fps);
  }
}

TEST(DeviceCameraValuesTest, TextFormNamesEveryFieldOnItsOwnLine) {
  // The synthetic defaults: bias -8..8, duration 1/8000..0.5 s, ISO 50..3200, 30 frames a second.
  const Platform::SyntheticCameraDevice device = BackCamera();
  DeviceCameraValues values(device, 0.04f, 100.0f);
  // Entries are joined by a comma, a line break and one space, so the first has no leading space
  // and the last no trailing comma. The final entry is derived: 1 / 0.04 = 25.
  EXPECT_EQ(values.ToString(),
            "_focusMode: Continuous,\n"
            " _exposureMode: Continuous,\n"
            " _videoStabilizationMode: Standard,\n"
            " _whiteBalanceMode: Continuous,\n"
            " _isoCameraValue: 100,\n"
            " _exposureDurationCameraValue: 0.04,\n"
            " _exposureBiasCameraValue: 0,\n"
            " _exposureBiasRange: (-8, 8),\n"
            " _exposureDurationRange: (0.000125, 0.5),\n"
            " _isoRange: (50, 3200),\n"
            " _frameRateCameraValue: 30,\n"
            " _maxCameraFpsDueToExposureDuration: 25");

  values.SetFocusMode(FocusMode::Locked);
  values.SetExposureMode(ExposureMode::Manual);
  values.SetVideoStabilizationMode(VideoStabilizationMode::Off);
  values.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  values.SetIsoCameraValue(812.5f);
  // A duration of 0 is stored as it is, not clamped to the range, and turns the derived last entry
  // into -1. The three range entries stay as the device gave them.
  values.SetExposureDurationCameraValue(0.0f);
  values.SetExposureBiasCameraValue(-1.25f);
  values.SetFrameRateCameraValue(24);
  EXPECT_EQ(values.ToString(),
            "_focusMode: Locked,\n"
            " _exposureMode: Manual,\n"
            " _videoStabilizationMode: Off,\n"
            " _whiteBalanceMode: Locked,\n"
            " _isoCameraValue: 812.5,\n"
            " _exposureDurationCameraValue: 0,\n"
            " _exposureBiasCameraValue: -1.25,\n"
            " _exposureBiasRange: (-8, 8),\n"
            " _exposureDurationRange: (0.000125, 0.5),\n"
            " _isoRange: (50, 3200),\n"
            " _frameRateCameraValue: 24,\n"
            " _maxCameraFpsDueToExposureDuration: -1");
}

// Applying duration and ISO: only for a non-automatic mode unless forced, never values of 0 or less.
struct ApplyCase {
  // Also serves as the test's name suffix through the lambda at the end of the suite, so it must
  // be unique and hold only characters GoogleTest accepts in a name.
  std::string name;
  ExposureMode mode;
  float duration;
  float iso;
  // Forcing skips the check of the mode but not the check of the values: ZeroDurationIsRefused
  // passes true and is still refused.
  bool force;
  bool applied;
  std::string warning;  // empty: none
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ApplyCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ApplyCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceCameraValuesApplyTest : public ::testing::TestWithParam<ApplyCase> {};

TEST_P(DeviceCameraValuesApplyTest, ApplyExposureDurationAndIsoValues) {
  const ApplyCase& c = GetParam();
  CameraAppRig rig;
  rig.Start();
  const float durationBefore = rig.manager->DesiredCameraValues()->ExposureDurationCameraValue();
  // This is a copy, so the setters below change neither the manager nor the device. In particular
  // the exposure mode that decides the outcome is the snapshot's, not one set on the device.
  DeviceCameraValues values = *rig.manager->GetCurrentCameraValues();
  values.SetExposureMode(c.mode);
  values.SetExposureDurationCameraValue(c.duration);
  values.SetIsoCameraValue(c.iso);
  rig.ForgetLines();

  values.ApplyExposureDurationAndIsoValues(*rig.manager, c.force);

  const std::vector<Engine::LogEntry> entries = rig.NewEntries();
  std::vector<std::string> lines;
  std::vector<std::string> warnings;
  for (const auto& e : entries) {
    lines.push_back(e.text);
    if (e.level == Engine::LogLevel::Warning) warnings.push_back(e.text);
  }
  const auto& desired = *rig.manager->DesiredCameraValues();
  // An applied case must write exactly once, and a skipped or refused one not at all.
  EXPECT_EQ(CountPrefix(lines, "SetExposureDurationCamera durationValue: "), c.applied ? 1 : 0);
  if (c.applied) {
    EXPECT_FLOAT_EQ(desired.ExposureDurationCameraValue(), c.duration);
    EXPECT_FLOAT_EQ(desired.IsoCameraValue(), c.iso);
  } else {
    // Compared exactly, because a case that is not applied must leave the desired duration
    // untouched.
    EXPECT_EQ(desired.ExposureDurationCameraValue(), durationBefore);
  }
  // Applied cases log ordinary lines as well, so without an expected warning only the warning
  // level is checked.
  if (c.warning.empty()) {
    EXPECT_TRUE(warnings.empty());
  } else {
    // The warning is all that happens.
    EXPECT_EQ(lines, std::vector<std::string>{c.warning});
    EXPECT_EQ(warnings, std::vector<std::string>{c.warning});
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceCameraValuesApplyTest,
    ::testing::Values(
        ApplyCase{"ManualIsApplied", ExposureMode::Manual, 0.01f, 200.0f, false, true, ""},
        ApplyCase{"LockedIsApplied", ExposureMode::Locked, 0.01f, 200.0f, false, true, ""},
        ApplyCase{"ContinuousIsLeftAlone", ExposureMode::Continuous, 0.01f, 200.0f, false, false, ""},
        ApplyCase{"ContinuousIsAppliedWhenForced", ExposureMode::Continuous, 0.01f, 200.0f, true, true, ""},
        ApplyCase{
            "ZeroDurationIsRefused", ExposureMode::Manual, 0.0f, 200.0f, true, false,
            "Trying to Apply ApplyExposureIsoModes, but values are not valid _exposureDurationCameraValue: 0 "
            "_isoCameraValue: 200"},
        ApplyCase{
            "ZeroIsoIsRefused", ExposureMode::Manual, 0.01f, 0.0f, false, false,
            "Trying to Apply ApplyExposureIsoModes, but values are not valid _exposureDurationCameraValue: "
            "0.01 _isoCameraValue: 0"},
        // The check comes first: even an automatic mode that would not be applied warns.
        ApplyCase{"NegativeValuesAreRefused", ExposureMode::Continuous, -1.0f, -0.5f, false, false,
                  "Trying to Apply ApplyExposureIsoModes, but values are not valid "
                  "_exposureDurationCameraValue: -1 "
                  "_isoCameraValue: -0.5"}),
    [](const auto& info) { return info.param.name; });

TEST(DeviceCameraValuesTest, ApplyValuesWritesModesThenBiasAndExposureThenFrameRate) {
  CameraAppRig rig;
  rig.Start();
  DeviceCameraValues values = *rig.manager->GetCurrentCameraValues();
  values.SetFocusMode(FocusMode::Locked);
  values.SetExposureMode(ExposureMode::Manual);
  values.SetVideoStabilizationMode(VideoStabilizationMode::Off);
  values.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  values.SetExposureBiasCameraValue(2.0f);
  values.SetExposureDurationCameraValue(0.01f);
  values.SetIsoCameraValue(200.0f);
  values.SetFrameRateCameraValue(15);
  rig.ForgetLines();

  values.ApplyValues(*rig.manager, false);

  SpyCameraDevice& device = rig.Device();
  EXPECT_EQ(device.GetFocusMode(), FocusMode::Locked);
  EXPECT_EQ(device.GetExposureMode(), ExposureMode::Manual);
  EXPECT_EQ(device.GetVideoStabilizationMode(), VideoStabilizationMode::Off);
  EXPECT_EQ(device.GetWhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(device.ExposureBias(), 2.0f);
  EXPECT_FLOAT_EQ(device.ExposureDuration(), 0.01f);
  EXPECT_FLOAT_EQ(device.Iso(), 200.0f);
  EXPECT_EQ(device.FrameRate(), 15);
  // The rate has to arrive as the camera's requested frame rate too, not just as a number on the
  // device.
  EXPECT_EQ(rig.camera->GetRequestedFrameRate(), Platform::RequestedFrameRate::Fps15);

  // The setters keep what they set as desired values.
  const DeviceCameraValues& desired = *rig.manager->DesiredCameraValues();
  EXPECT_EQ(desired.FocusMode(), FocusMode::Locked);
  EXPECT_EQ(desired.ExposureMode(), ExposureMode::Manual);
  EXPECT_EQ(desired.VideoStabilizationMode(), VideoStabilizationMode::Off);
  EXPECT_EQ(desired.WhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(desired.ExposureBiasCameraValue(), 2.0f);
  EXPECT_FLOAT_EQ(desired.ExposureDurationCameraValue(), 0.01f);
  EXPECT_FLOAT_EQ(desired.IsoCameraValue(), 200.0f);
  EXPECT_EQ(desired.FrameRateCameraValue(), 15);

  // Focus, exposure, white balance in this order, then duration and ISO.
  const std::vector<std::string> lines = rig.NewLines();
  // Gives the index of the first equal line, or lines.size() if there is none. A missing line
  // would thus look like the latest one and pass a less-than check, which is why each line is
  // asserted to be present first.
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_TRUE(Contains(lines, "[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: Locked"));
  ASSERT_TRUE(Contains(lines, "Try Set exposure To: Manual"));
  ASSERT_TRUE(Contains(lines, "Try Set WhiteBalanceMode To: Locked"));
  EXPECT_LT(at("[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: Locked"),
            at("Try Set exposure To: Manual"));
  EXPECT_LT(at("Try Set exposure To: Manual"), at("Try Set WhiteBalanceMode To: Locked"));
  // A change to manual exposure may write the desired values first; the snapshot's own follow.
  const std::string snapshotExposure = "SetExposureDurationCamera durationValue: 0.01 isoValue: 200";
  ASSERT_TRUE(Contains(lines, snapshotExposure));
  // Order is checked only for focus, exposure, white balance and this write. Stabilization, bias
  // and frame rate are judged by their end state above.
  EXPECT_LT(at("Try Set WhiteBalanceMode To: Locked"), at(snapshotExposure));
}

}  // namespace
}  // namespace CameraAppTesting
