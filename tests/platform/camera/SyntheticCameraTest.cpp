/*
 * Checks the synthetic camera mostly through a running CameraManager: a test changes a device
 * control or the room's light, steps the scene, and compares the brightness or tint of the picture
 * with an earlier reading. Automatic controls need a number of frames to settle, and the tests use
 * that delay: a single step shows the raw effect of a change, kSettle steps the corrected one.
 * Locking a control keeps the correction it had at that moment, so the order of settling, locking
 * and changing the light matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/platform/camera/CameraRig.h"

namespace Platform {
namespace {

// Frames for the automatic controls to settle.
constexpr int kSettle = 40;

// Seconds times ISO, so exposures can be compared however automatic exposure splits them between
// the two: 1/100 s at ISO 100 and 1/200 s at ISO 200 both give 1.
float Exposure(CameraDevice& device) {
  return device.ExposureDuration() * device.Iso();
}

TEST(SyntheticCameraTest, AutoExposureFollowsTheLightAndTheLockFreezesIt) {
  CameraRig rig;
  rig.Start();
  rig.scene.Step(kSettle);
  CameraDevice& device = rig.Device();
  const double settled = rig.Brightness();
  const float exposure = Exposure(device);
  EXPECT_GT(settled, 80.0);
  EXPECT_LT(settled, 170.0);

  rig.Backend().SetRoomLight(0.2f);
  // One step shows the new light before automatic exposure has made up for it; stepping longer
  // here would hide the drop.
  rig.scene.Step();
  EXPECT_LT(rig.Brightness(), settled * 0.75) << "the first frame in the darker room is darker";
  rig.scene.Step(kSettle);
  EXPECT_NEAR(rig.Brightness(), settled, settled * 0.08) << "automatic exposure brought it back";
  // A fifth of the light calls for roughly five times the exposure to get the same picture back;
  // three is a loose lower bound.
  EXPECT_GT(Exposure(device), exposure * 3.0f);

  // Locked after settling in the dark room, so the large exposure is held and the return of full
  // light makes the picture too bright.
  device.SetExposureMode(ExposureMode::Locked);
  const float lockedDuration = device.ExposureDuration();
  const float lockedIso = device.Iso();
  rig.Backend().SetRoomLight(1.0f);
  rig.scene.Step(kSettle);
  EXPECT_EQ(device.ExposureDuration(), lockedDuration);
  EXPECT_EQ(device.Iso(), lockedIso);
  // The metadata delivered with the frame must agree with the device, not just the value read back
  // from the control.
  EXPECT_EQ(*rig.manager->CurrentImage().exposureDuration, lockedDuration);
  EXPECT_GT(rig.Brightness(), settled * 1.3) << "a locked exposure does not follow the brighter room";

  device.SetExposureMode(ExposureMode::Continuous);
  rig.scene.Step(kSettle);
  EXPECT_NEAR(rig.Brightness(), settled, settled * 0.08);
}

TEST(SyntheticCameraTest, BiasSteersAutomaticExposure) {
  CameraRig rig;
  rig.Start();
  double previous = 0.0;
  // Goes from the darkest to the brightest bias and lets the exposure settle at each one.
  // Brightness must rise by more than 5 display steps a time; the first comparison is with 0, so
  // even at -8 the picture has to stay above 5.
  for (float bias : {-8.0f, -3.0f, 0.0f, 3.0f, 8.0f}) {
    SCOPED_TRACE(bias);
    rig.Device().SetExposureBias(bias);
    EXPECT_EQ(rig.Device().ExposureBias(), bias);
    rig.scene.Step(kSettle);
    EXPECT_GT(rig.Brightness(), previous + 5.0);
    previous = rig.Brightness();
  }
}

TEST(SyntheticCameraTest, ManualDurationAndIsoSetTheBrightness) {
  CameraRig rig;
  rig.Start();
  CameraDevice& device = rig.Device();
  device.SetExposureMode(ExposureMode::Manual);
  ASSERT_EQ(device.GetExposureMode(), ExposureMode::Manual);

  // Varies one factor while the other stays fixed, in an order that raises the exposure from entry
  // to entry.
  struct Sweep {
    const char* name;
    std::vector<std::pair<float, float>> durationAndIso;
  };
  const Sweep sweeps[] = {
      {"duration at ISO 100",
       {{1 / 8000.0f, 100}, {1 / 2000.0f, 100}, {1 / 500.0f, 100}, {1 / 125.0f, 100}, {1 / 30.0f, 100}}},
      {"ISO at 1/1000 s", {{0.001f, 50}, {0.001f, 100}, {0.001f, 400}, {0.001f, 1600}, {0.001f, 3200}}},
  };
  for (const Sweep& sweep : sweeps) {
    SCOPED_TRACE(sweep.name);
    // With the limit at previous + 2, starting from -1 means the first and weakest exposure must
    // already be brighter than 1.
    double previous = -1.0;
    for (const auto& [duration, iso] : sweep.durationAndIso) {
      device.SetExposureDurationAndIso(duration, iso);
      EXPECT_FLOAT_EQ(device.ExposureDuration(), duration) << "read back at once";
      EXPECT_FLOAT_EQ(device.Iso(), iso);
      rig.scene.Step(2);
      EXPECT_FLOAT_EQ(*rig.manager->CurrentImage().exposureDuration, duration);
      EXPECT_FLOAT_EQ(*rig.manager->CurrentImage().iso, iso);
      EXPECT_GT(rig.Brightness(), previous + 2.0) << duration << " s, ISO " << iso;
      previous = rig.Brightness();
    }
  }
  // A manual exposure ignores the room's light.
  const double manual = rig.Brightness();
  rig.Backend().SetRoomLight(0.5f);
  rig.scene.Step(kSettle);
  // Half the light still shows after the settling time, as nothing compensates in manual mode; the
  // duration is the one from the end of the ISO sweep.
  EXPECT_LT(rig.Brightness(), manual * 0.85);
  EXPECT_FLOAT_EQ(device.ExposureDuration(), 0.001f);
}

TEST(SyntheticCameraTest, ValuesOutsideTheRangesAreBroughtIntoThem) {
  CameraRig rig;
  rig.Start();
  CameraDevice& device = rig.Device();
  device.SetExposureMode(ExposureMode::Manual);
  struct Case {
    float duration, iso, expectedDuration, expectedIso;
  };
  // Values too large, too small and negative, then a pair inside both ranges that must pass
  // unchanged. The limits are 1/8000 to 0.5 s and ISO 50 to 3200, so 10 s becomes 0.5 s and ISO 1
  // becomes 50.
  const Case cases[] = {
      {10.0f, 100000.0f, 0.5f, 3200.0f},
      {0.0f, 1.0f, 1.0f / 8000.0f, 50.0f},
      {-1.0f, -5.0f, 1.0f / 8000.0f, 50.0f},
      {0.02f, 640.0f, 0.02f, 640.0f},
  };
  for (const Case& c : cases) {
    device.SetExposureDurationAndIso(c.duration, c.iso);
    EXPECT_FLOAT_EQ(device.ExposureDuration(), c.expectedDuration) << c.duration;
    EXPECT_FLOAT_EQ(device.Iso(), c.expectedIso) << c.iso;
  }
  for (const auto& [bias, expected] : {std::pair{20.0f, 8.0f}, {-9.5f, -8.0f}, {1.5f, 1.5f}}) {
    device.SetExposureBias(bias);
    EXPECT_EQ(device.ExposureBias(), expected);
  }
}

TEST(SyntheticCameraTest, ManualValuesSetBeforehandApplyWhenManualBegins) {
  CameraRig rig;
  rig.Start();
  CameraDevice& device = rig.Device();
  rig.scene.Step(kSettle);
  const float automatic = device.ExposureDuration();
  // The values are kept but not yet used: the device goes on reading back the automatic duration,
  // and the switch to manual brings in 0.004 s and ISO 400 without another call.
  device.SetExposureDurationAndIso(0.004f, 400.0f);
  EXPECT_EQ(device.ExposureDuration(), automatic) << "automatic exposure is still in charge";
  device.SetExposureMode(ExposureMode::Manual);
  EXPECT_FLOAT_EQ(device.ExposureDuration(), 0.004f);
  EXPECT_FLOAT_EQ(device.Iso(), 400.0f);
}

// Red over blue of the picture: 1 for a neutral one.
double Warmth(const CameraRig& rig) {
  // Divides by the blue mean, so the picture must hold some blue. The ratio lets pictures of
  // different brightness be compared for tint: a mean of 120 red over 80 blue gives 1.5.
  return rig.Channel(0) / rig.Channel(2);
}

TEST(SyntheticCameraTest, WhiteBalanceCorrectsTheLightUntilLocked) {
  CameraRig rig;
  rig.Start();
  rig.scene.Step(kSettle);
  const double neutral = Warmth(rig);

  rig.Backend().SetRoomLight(1.0f, Engine::Color(1.0f, 0.75f, 0.45f));
  rig.scene.Step();
  EXPECT_GT(Warmth(rig), neutral * 1.3) << "the warm light shows before the correction";
  rig.scene.Step(kSettle);
  EXPECT_NEAR(Warmth(rig), neutral, neutral * 0.05);

  // Locked while corrected for the warm light. When the neutral light returns, that correction is
  // too strong and tips the picture towards blue, which takes the ratio below neutral.
  rig.Device().SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  rig.Backend().SetRoomLight(1.0f);
  rig.scene.Step(kSettle);
  EXPECT_LT(Warmth(rig), neutral * 0.8) << "locked, the correction for the warm light stays";

  rig.Device().SetWhiteBalanceMode(WhiteBalanceMode::Continuous);
  rig.scene.Step(kSettle);
  EXPECT_NEAR(Warmth(rig), neutral, neutral * 0.05);
}

TEST(SyntheticCameraTest, TheTorchLightsTheRoom) {
  CameraRig rig;
  rig.Start();
  CameraDevice& device = rig.Device();
  rig.scene.Step(kSettle);
  const float exposure = Exposure(device);
  // Locked first so that the torch shows as added brightness; automatic exposure would work
  // against it.
  device.SetExposureMode(ExposureMode::Locked);
  const double dark = rig.Brightness();
  ASSERT_TRUE(device.HasTorch());
  device.SetTorchLevel(1.0f);
  EXPECT_EQ(device.TorchLevel(), 1.0f);
  rig.scene.Step(2);
  EXPECT_GT(rig.Brightness(), dark * 1.2);

  // Automatic exposure answers the torch with a shorter or less sensitive exposure.
  device.SetExposureMode(ExposureMode::Continuous);
  rig.scene.Step(kSettle);
  EXPECT_LT(Exposure(device), exposure * 0.8f);

  // No step runs between these two calls, so the lock catches the smaller exposure found under the
  // torch. Without the torch's light the picture is then darker than it was at the start.
  device.SetTorchLevel(0.0f);
  device.SetExposureMode(ExposureMode::Locked);
  rig.scene.Step(2);
  EXPECT_LT(rig.Brightness(), dark);
  device.SetTorchLevel(3.0f);
  EXPECT_EQ(device.TorchLevel(), 1.0f);
}

TEST(SyntheticCameraTest, TheLastShotRendersTheNewestFrameAgain) {
  SyntheticCameraOptions options;
  options.width = 96;
  options.height = 54;
  // Noise, flicker and shadow are on, so the replay has to reproduce these effects too and not
  // just the plain room.
  options.look = {.noiseLevel = 2.0f, .exposureFlicker = 0.03f, .personShadow = true};
  CameraRig rig;
  rig.manager->SetSource(CameraSelection::Synthetic(options));
  // An index of -1 marks a backend that has not taken a shot yet.
  EXPECT_EQ(SyntheticCameraBackend(options, CameraPacing::Stepped).LastShot().frameIndex, -1);
  rig.Start();
  // Into the time the person walks in, with automatic exposure still moving.
  rig.scene.Step(static_cast<int>(SyntheticScene::kEnterSeconds * 30.0) + 20);
  const CameraFrame* frame = rig.manager->CurrentFrame();
  ASSERT_NE(frame, nullptr);
  const SyntheticShot shot = rig.Backend().LastShot();
  EXPECT_EQ(shot.frameIndex, frame->image.frameIndex);
  // A fresh scene with the same size, seed and look needs just the shot to draw the same bytes, so
  // a picture must not depend on frames rendered before it.
  SyntheticScene scene(options.width, options.height, options.seed, options.look);
  CameraFrame again;
  scene.Render(shot, again);
  EXPECT_EQ(again.rgba, frame->rgba);
  EXPECT_EQ(again.personMask, frame->personMask);
  EXPECT_GT(std::count(frame->personMask.begin(), frame->personMask.end(), 255), 0)
      << "nobody in the picture";
}

TEST(SyntheticCameraTest, ModesAndTheirSupport) {
  SyntheticCameraOptions limited;
  limited.width = 32;
  limited.height = 18;
  limited.manualExposure = false;
  limited.lockableWhiteBalance = false;
  limited.stabilization = false;
  limited.torch = false;
  Testing::TestScene scene;
  SyntheticCameraBackend full(SyntheticCameraOptions{}, CameraPacing::Stepped);
  SyntheticCameraBackend phone(limited, CameraPacing::Stepped);
  CameraDevice& rich = full.Device(0);
  CameraDevice& poor = phone.Device(0);

  for (ExposureMode mode : {ExposureMode::Continuous, ExposureMode::Locked, ExposureMode::Manual}) {
    EXPECT_TRUE(rich.IsExposureModeSupported(mode)) << EnumName(mode);
    rich.SetExposureMode(mode);
    EXPECT_EQ(rich.GetExposureMode(), mode);
  }
  EXPECT_FALSE(poor.IsExposureModeSupported(ExposureMode::Manual));
  poor.SetExposureMode(ExposureMode::Manual);
  EXPECT_EQ(poor.GetExposureMode(), ExposureMode::Continuous) << "an unsupported mode is ignored";

  EXPECT_TRUE(rich.IsWhiteBalanceModeSupported(WhiteBalanceMode::Locked));
  EXPECT_FALSE(poor.IsWhiteBalanceModeSupported(WhiteBalanceMode::Locked));
  poor.SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  EXPECT_EQ(poor.GetWhiteBalanceMode(), WhiteBalanceMode::Continuous);

  EXPECT_EQ(rich.GetVideoStabilizationMode(), VideoStabilizationMode::Standard);
  EXPECT_EQ(poor.GetVideoStabilizationMode(), VideoStabilizationMode::Off);
  poor.SetVideoStabilizationMode(VideoStabilizationMode::Standard);
  EXPECT_EQ(poor.GetVideoStabilizationMode(), VideoStabilizationMode::Off);
  rich.SetVideoStabilizationMode(VideoStabilizationMode::Off);
  EXPECT_EQ(rich.GetVideoStabilizationMode(), VideoStabilizationMode::Off);

  EXPECT_TRUE(rich.IsFocusModeSupported(FocusMode::Locked));
  rich.SetFocusMode(FocusMode::Locked);
  EXPECT_EQ(rich.GetFocusMode(), FocusMode::Locked);
  EXPECT_TRUE(rich.IsFocusPointSupported());
  full.Device(0).SetFocusPoint(1.5f, -0.5f);
  // The point is clamped on each axis by itself: 1.5 becomes 1 and -0.5 becomes 0.
  EXPECT_EQ(full.Device(0).FocusPoint(), (std::array<float, 2>{1.0f, 0.0f}));

  EXPECT_FALSE(poor.HasTorch());
  poor.SetTorchLevel(1.0f);
  EXPECT_EQ(poor.TorchLevel(), 0.0f);
  EXPECT_TRUE(poor.HasFlash());
  poor.SetFlashMode(FlashMode::On);
  EXPECT_EQ(poor.GetFlashMode(), FlashMode::On);
  CameraDevice& front = full.Device(1);
  EXPECT_FALSE(front.HasFlash());
  front.SetFlashMode(FlashMode::On);
  EXPECT_EQ(front.GetFlashMode(), FlashMode::Off);
}

}  // namespace
}  // namespace Platform
