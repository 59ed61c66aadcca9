/*
 * Drives the app's camera manager against a stepped synthetic camera and checks what reaches the
 * screen, the device and the log. Apart from the frame-rate table, the tests build a CameraAppRig,
 * call the manager and compare up to three views: what the spy device was told, what the manager
 * keeps as desired values, and the lines logged since the last ForgetLines or NewLines. Frames
 * come in through scene steps, so a check made without a step in between shows that an effect is
 * immediate. Desired values exist once the start has completed, and a camera switch writes them to
 * the other camera.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"
#include "tests/app/Common/Scripts/Managers/CameraAppRig.h"

namespace CameraAppTesting {
namespace {

using Platform::FacingRequest;
using Platform::FlashMode;
using Platform::RequestedFrameRate;

constexpr Engine::Color kOpaqueBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Engine::Color kOpaqueWhite{1.0f, 1.0f, 1.0f, 1.0f};

// Ties go up: 45 is 15 away from both 30 and 60 and gives 60, and 90 and 180 likewise give 120 and
// 240. Off the tie the nearer rate wins: 22 is 7 from 15 and 8 from 30, so it gives 15, while 23
// gives 30. Zero and negative rates skip the distance search's outcome and mean the device
// default; rates above 240 end at 240.
TEST(DeviceCameraManagerTest, GetClosestFrameRateEnumTakesTheNearestAndTheLargerOnATie) {
  const struct {
    int fps;
    RequestedFrameRate expected;
  } cases[] = {
      {30, RequestedFrameRate::Fps30},        {45, RequestedFrameRate::Fps60},
      {7, RequestedFrameRate::Lowest},        {8, RequestedFrameRate::Fps15},
      {22, RequestedFrameRate::Fps15},        {23, RequestedFrameRate::Fps30},
      {1, RequestedFrameRate::Lowest},        {15, RequestedFrameRate::Fps15},
      {90, RequestedFrameRate::Fps120},       {180, RequestedFrameRate::Fps240},
      {0, RequestedFrameRate::DeviceDefault}, {-10, RequestedFrameRate::DeviceDefault},
      {500, RequestedFrameRate::Fps240},      {1000, RequestedFrameRate::Fps240},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fps);
    EXPECT_EQ(DeviceCameraManager::GetClosestFrameRateEnum(c.fps), c.expected);
  }
}

TEST(DeviceCameraManagerTest, TheScreenIsBlackUntilTheFirstFrameThenShowsTheEffectOutput) {
  CameraAppRig rig;
  // The module is made from the template as a child of the camera object on creation.
  auto* module =
      dynamic_cast<Vantori::Common::Postprocessing::PassThroughModule*>(rig.manager->PostProcessingModule());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Owner().Parent(), rig.cameraObject);
  EXPECT_EQ(rig.manager->PostProcessingModule(), module);
  EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueBlack);
  EXPECT_EQ(rig.manager->OutputTexture(), nullptr);
  EXPECT_FALSE(rig.manager->DesiredCameraValues().has_value());
  // -1 stands for "no reading yet", so callers must not take it for a real duration or ISO.
  EXPECT_EQ(rig.manager->CurrentCameraExposureDuration(), -1.0f);
  EXPECT_EQ(rig.manager->CurrentCameraIso(), -1.0f);

  rig.scene.Step(3);
  // Stepping the scene does not open the camera by itself; that takes StartRunning.
  EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueBlack);
  EXPECT_EQ(rig.rawImage->GetTexture(), nullptr);
  rig.ForgetLines();

  const Engine::AsyncOp<> op = rig.manager->StartRunning();
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"[DeviceCamaraManager] Start Running"});
  // The colour is checked before each step, the completing one included, so the change to white
  // can only happen in the step that finishes the start.
  while (!op.IsDone()) {
    EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueBlack);
    rig.scene.Step();
  }
  ASSERT_TRUE(op.Succeeded());

  // The first frame arrived in the frame that completed the start.
  EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueWhite);
  ASSERT_NE(rig.manager->OutputTexture(), nullptr);
  EXPECT_EQ(rig.manager->OutputTexture(), module->OutputTexture());
  EXPECT_EQ(rig.rawImage->GetTexture(), rig.manager->OutputTexture());
  // The ratio comes from the frame size of SmallCamera, 96 by 54, about 1.78.
  EXPECT_FLOAT_EQ(rig.fitter->AspectRatio(), 96.0f / 54.0f);
  EXPECT_EQ(rig.scene.Log().Count("OnPostprocessInitialized null texture?: False"), 1);
  EXPECT_TRUE(rig.manager->DesiredCameraValues().has_value());
  EXPECT_GT(rig.manager->CurrentCameraExposureDuration(), 0.0f);
  EXPECT_GT(rig.manager->CurrentCameraIso(), 0.0f);

  // Later frames keep it; the announcement comes once.
  rig.scene.Step(5);
  EXPECT_EQ(rig.rawImage->GetTexture(), rig.manager->OutputTexture());
  EXPECT_EQ(rig.scene.Log().Count("OnPostprocessInitialized null texture?: False"), 1);
}

TEST(DeviceCameraManagerTest, ANullOutputIsStoredAndLeavesTheRawImageAsItWas) {
  CameraAppRig rig;
  rig.Start();
  Engine::Texture* shown = rig.rawImage->GetTexture();
  ASSERT_NE(shown, nullptr);
  rig.ForgetLines();
  // Raised by hand on the module, to reach the manager's handler with no texture. The manager
  // drops its own output but leaves the last picture and its ratio on screen, so the two differ
  // from here on.
  rig.manager->PostProcessingModule()->OnInitialized.Raise(nullptr);
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"OnPostprocessInitialized null texture?: True"});
  EXPECT_EQ(rig.manager->OutputTexture(), nullptr);
  EXPECT_EQ(rig.rawImage->GetTexture(), shown);
  EXPECT_FLOAT_EQ(rig.fitter->AspectRatio(), 96.0f / 54.0f);
}

TEST(DeviceCameraManagerTest, EffectOperationsAreForwardedToTheModule) {
  CameraAppRig rig;
  rig.Start();
  Vantori::Common::Postprocessing::PostProcessingModule* module = rig.manager->PostProcessingModule();
  rig.manager->EnableEffect();
  EXPECT_TRUE(module->IsEnabled());
  rig.manager->DisableEffect();
  EXPECT_FALSE(module->IsEnabled());
  rig.scene.Step(3);
  rig.manager->PrepareEffectWithReferenceImage();
  // Zero is accepted, as the check is for a timestamp that is not negative.
  EXPECT_GE(module->GetLastPrepareWithReferenceImageTimestamp(), 0.0f);
  EXPECT_EQ(rig.manager->GetLastBackgroundImageProvidedTimestamp(),
            module->GetLastPrepareWithReferenceImageTimestamp());
  EXPECT_EQ(rig.manager->GetTimeSincePrepareEffectWithReferenceImageRequested(),
            module->GetTimeSincePrepareEffectWithReferenceImageRequested());
  // With the pass-through module a request is timed, but no reference image counts as provided and
  // there is no frame to grab.
  EXPECT_FALSE(rig.manager->IsReferenceImageAlreadyProvided());
  EXPECT_EQ(rig.manager->GrabCurrentFrame(), nullptr);
}

TEST(DeviceCameraManagerTest, AssignOutputTextureToRawImagePutsTheOutputBack) {
  CameraAppRig rig;
  rig.manager->AssignOutputTextureToRawImage();  // no output yet: nothing
  EXPECT_EQ(rig.rawImage->GetTexture(), nullptr);
  rig.Start();
  // A screen showed something else in the raw image meanwhile.
  rig.rawImage->SetTexture(nullptr);
  // A ratio that is plainly wrong, so the call below has to restore the fitter as well as the
  // texture.
  rig.fitter->SetAspectRatio(0.5f);
  rig.manager->AssignOutputTextureToRawImage();
  EXPECT_EQ(rig.rawImage->GetTexture(), rig.manager->OutputTexture());
  EXPECT_FLOAT_EQ(rig.fitter->AspectRatio(), 96.0f / 54.0f);
}

// Only the two Prefer values swap. Either Require value ends at PreferUser, so a switch from
// RequireUser stays on the user side and merely loosens the request.
TEST(DeviceCameraManagerTest, SwitchCameraTogglesTheFacingAndARequiredOneBecomesPreferUser) {
  const struct {
    FacingRequest from;
    FacingRequest to;
  } cases[] = {
      {FacingRequest::PreferWorld, FacingRequest::PreferUser},
      {FacingRequest::PreferUser, FacingRequest::PreferWorld},
      {FacingRequest::RequireWorld, FacingRequest::PreferUser},
      {FacingRequest::RequireUser, FacingRequest::PreferUser},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(Platform::EnumName(c.from)));
    CameraAppRig rig;
    rig.Start();
    // Set on the camera directly, since the manager's own switch yields only Prefer values in
    // these cases.
    rig.camera->SetRequestedFacing(c.from);
    rig.manager->SwitchCamera();
    EXPECT_EQ(rig.camera->RequestedFacing(), c.to);
    EXPECT_EQ(rig.manager->IsCameraUserFacing(), c.to == FacingRequest::PreferUser);
  }
}

// Sets a value of each kind on the back camera, switches, and expects the front camera to hold
// them all although the manager's setters were never called for it.
TEST(DeviceCameraManagerTest, SwitchCameraWritesTheDesiredValuesToTheNewCamera) {
  CameraAppRig rig;
  rig.Start();
  rig.manager->SetFocusMode(FocusMode::Locked);
  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  rig.manager->SetVideoStabilizationModes(VideoStabilizationMode::Off);
  // The mode has to leave automatic before the duration and ISO are set: while exposure is
  // continuous, the next frame's readings replace the desired values.
  rig.manager->SetExposureMode(ExposureMode::Manual);
  rig.manager->SetExposureDurationCamera(0.01f, 200.0f);
  rig.manager->SetExposureBiasValue(1.5f);
  rig.manager->SetCameraPreviewFrameRate(24);
  rig.scene.Step(3);

  rig.manager->SwitchCamera();

  // No step since the switch: the front camera is already the active one and the values are
  // already written to it.
  SpyCameraDevice& front = rig.Device();
  ASSERT_EQ(&front, &rig.Device(1));
  EXPECT_EQ(front.GetFocusMode(), FocusMode::Locked);
  EXPECT_EQ(front.GetWhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(front.GetVideoStabilizationMode(), VideoStabilizationMode::Off);
  EXPECT_EQ(front.GetExposureMode(), ExposureMode::Manual);
  EXPECT_FLOAT_EQ(front.ExposureDuration(), 0.01f);
  EXPECT_FLOAT_EQ(front.Iso(), 200.0f);
  EXPECT_EQ(front.ExposureBias(), 1.5f);
  // The exact 24 arrives, not the 30 of the nearest enum value, because the desired values keep
  // the number itself.
  EXPECT_EQ(front.FrameRate(), 24);
  // The front camera's frames come with those values.
  rig.scene.Step(15);
  ASSERT_TRUE(rig.camera->CurrentImage().exposureDuration.has_value());
  EXPECT_FLOAT_EQ(*rig.camera->CurrentImage().exposureDuration, 0.01f);
  EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueWhite);
}

TEST(DeviceCameraManagerTest, PauseBeforeTheFirstStartDoesNothing) {
  CameraAppRig rig;
  rig.scene.Step(2);
  rig.ForgetLines();
  // The manager reacts to pause and resume only after a first StartRunning. Without that
  // condition, resuming would open a camera that the app had not asked for yet.
  rig.scene.Scene().SendPause(true);
  rig.scene.Step(10);
  rig.scene.Scene().SendPause(false);
  rig.scene.Step(20);
  EXPECT_EQ(rig.scene.Log().Count("[DeviceCamaraManager] Start Running"), 0);
  EXPECT_EQ(rig.scene.Log().Count("[DeviceCamaraManager] Stop Running"), 0);
  EXPECT_FALSE(rig.camera->IsRunning());
  EXPECT_EQ(rig.camera->ActiveDevice(), nullptr);
  EXPECT_EQ(rig.rawImage->GetColor(), kOpaqueBlack);
}

TEST(DeviceCameraManagerTest, AfterTheFirstStartPauseStopsAndResumeStartsTheCamera) {
  CameraAppRig rig;
  rig.Start();
  rig.scene.Step(2);
  rig.ForgetLines();

  rig.scene.Scene().SendPause(true);
  // Checked before a step is made, so the stop is requested within the pause message itself, while
  // the camera gets five frames to shut down.
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"[DeviceCamaraManager] Stop Running"});
  rig.scene.Step(5);
  EXPECT_FALSE(rig.camera->IsRunning());
  EXPECT_EQ(rig.camera->ActiveDevice(), nullptr);
  // The last image stays readable after the stop; its index standing still over five more frames
  // shows that no new ones arrive.
  const std::int64_t lastFrame = rig.camera->CurrentImage().frameIndex;
  rig.scene.Step(5);
  EXPECT_EQ(rig.camera->CurrentImage().frameIndex, lastFrame);

  rig.ForgetLines();
  rig.scene.Scene().SendPause(false);
  EXPECT_EQ(rig.NewLines(), std::vector<std::string>{"[DeviceCamaraManager] Start Running"});
  rig.scene.Step(20);
  EXPECT_TRUE(rig.camera->IsRunning());
  EXPECT_NE(rig.camera->ActiveDevice(), nullptr);
  // Asks only for a different index, not for a count that carries on from the old one.
  EXPECT_NE(rig.camera->CurrentImage().frameIndex, lastFrame);

  // StopRunning leaves the start flag set: the next pause stops again.
  rig.manager->StopRunning();
  rig.scene.Step(5);
  EXPECT_FALSE(rig.camera->IsRunning());
  // Pause and resume follow without a frame between them, and the camera runs again even though
  // StopRunning had been called explicitly: resuming looks at the start flag, not at whether the
  // camera was running.
  rig.scene.Scene().SendPause(true);
  rig.scene.Scene().SendPause(false);
  rig.scene.Step(20);
  EXPECT_TRUE(rig.camera->IsRunning());
}

TEST(DeviceCameraManagerTest, WhiteBalanceContinuousAtTheFirstFrameIsLockedEvenIfTheDeviceDeniesIt) {
  Platform::SyntheticCameraOptions options = SmallCamera();
  // Makes the device report Locked as unsupported and stay continuous when told to lock.
  options.lockableWhiteBalance = false;
  CameraAppRig rig(options);
  rig.Start();
  ASSERT_FALSE(rig.Device().IsWhiteBalanceModeSupported(WhiteBalanceMode::Locked));
  rig.ForgetLines();

  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Locked);

  // Written to the device regardless; this one ignores it, and the line reports what it reads back.
  EXPECT_EQ(rig.Device().whiteBalanceWrites, std::vector<WhiteBalanceMode>{WhiteBalanceMode::Locked});
  // The desired value records the request, not the outcome: it says Locked while the device still
  // reads Continuous. Code that needs the real state has to ask the device.
  EXPECT_EQ(rig.manager->DesiredCameraValues()->WhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(rig.NewLines(), (std::vector<std::string>{"Try Set WhiteBalanceMode To: Locked",
                                                      "WhiteBalanceMode mode was set to: Continuous"}));
}

TEST(DeviceCameraManagerTest, TheWhiteBalanceWorkaroundIsDecidedOnceAtTheFirstFrame) {
  CameraAppRig rig;
  rig.Start();
  // Locked by the app later; then the device denies going back to automatic.
  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  rig.scene.Step(3);
  // Denied only after Start, when the first frame has already found continuous white balance and
  // switched the workaround on. The write therefore still goes out without a support test, though
  // the balance is locked by now.
  rig.Device().deniedWhiteBalanceModes = {WhiteBalanceMode::Continuous};
  // Removes the Locked write above, so the list holds just the call under test.
  rig.Device().whiteBalanceWrites.clear();
  rig.ForgetLines();

  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Continuous);

  EXPECT_EQ(rig.Device().whiteBalanceWrites, std::vector<WhiteBalanceMode>{WhiteBalanceMode::Continuous});
  EXPECT_EQ(rig.manager->DesiredCameraValues()->WhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(rig.NewLines(), (std::vector<std::string>{"Try Set WhiteBalanceMode To: Continuous",
                                                      "WhiteBalanceMode mode was set to: Locked"}));
}

TEST(DeviceCameraManagerTest, WhiteBalanceNotContinuousAtTheFirstFrameFollowsTheSupportTest) {
  CameraAppRig rig;
  // Locked before the first frame: the workaround stays off.
  rig.Device(0).SetWhiteBalanceMode(WhiteBalanceMode::Locked);
  // Uses the camera by index because there is no active device before Start. Both the lock and the
  // denial must be in place before the first frame, which decides about the workaround.
  rig.Device(0).deniedWhiteBalanceModes = {WhiteBalanceMode::Continuous};
  rig.Start();
  ASSERT_EQ(rig.manager->DesiredCameraValues()->WhiteBalanceMode(), WhiteBalanceMode::Locked);
  rig.Device().whiteBalanceWrites.clear();
  rig.ForgetLines();

  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Continuous);
  // With the workaround off, an unsupported mode is turned down before the device is touched, and
  // the desired value keeps the old mode as well.
  EXPECT_TRUE(rig.Device().whiteBalanceWrites.empty());
  EXPECT_EQ(rig.manager->GetWhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->WhiteBalanceMode(), WhiteBalanceMode::Locked);
  EXPECT_EQ(rig.NewLines(),
            (std::vector<std::string>{"Try Set WhiteBalanceMode To: Continuous",
                                      "WhiteBalanceMode note supported, keeping previous mode: Locked"}));

  // Support is asked anew on each call, so the same request succeeds once the device allows it.
  rig.Device().deniedWhiteBalanceModes.clear();
  rig.manager->SetWhiteBalanceMode(WhiteBalanceMode::Continuous);
  EXPECT_EQ(rig.Device().GetWhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->WhiteBalanceMode(), WhiteBalanceMode::Continuous);
  EXPECT_EQ(rig.NewLines(), (std::vector<std::string>{"Try Set WhiteBalanceMode To: Continuous",
                                                      "WhiteBalanceMode mode was set to: Continuous"}));
}

TEST(DeviceCameraManagerTest, FocusModeIsSetOrRefusedWithItsLine) {
  CameraAppRig rig;
  rig.Start();
  rig.ForgetLines();
  rig.manager->SetFocusMode(FocusMode::Locked);
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Locked);
  EXPECT_EQ(rig.manager->GetFocusMode(), FocusMode::Locked);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->FocusMode(), FocusMode::Locked);
  EXPECT_EQ(
      rig.NewLines(),
      std::vector<std::string>{"[DeviceCameraManager][SetFocusMode] Successfully set focus mode to: Locked"});

  // The focus point, clamped to the picture.
  rig.manager->SetFocusPoint(1.5f, -0.25f);
  // Read from the synthetic camera, since the spy only passes focus points on. 1.5 is cut to 1 and
  // -0.25 to 0; the point after it lies within 0 to 1 and arrives unchanged.
  EXPECT_EQ(rig.Synthetic().Device(0).FocusPoint(), (std::array<float, 2>{1.0f, 0.0f}));
  rig.manager->SetFocusPoint(0.25f, 0.75f);
  EXPECT_EQ(rig.Synthetic().Device(0).FocusPoint(), (std::array<float, 2>{0.25f, 0.75f}));

  rig.Device().deniedFocusModes = {FocusMode::Continuous};
  rig.Device().focusWrites.clear();
  rig.manager->SetFocusMode(FocusMode::Continuous);
  EXPECT_TRUE(rig.Device().focusWrites.empty());
  EXPECT_EQ(rig.Device().GetFocusMode(), FocusMode::Locked);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->FocusMode(), FocusMode::Locked);
  // The refusal is the sole new line, so setting the two focus points logged nothing.
  EXPECT_EQ(rig.NewLines(),
            std::vector<std::string>{
                "[DeviceCameraManager][SetFocusMode] Device does not support focus mode: Continuous"});
}

TEST(DeviceCameraManagerTest, StabilisationIsSetOrRefusedSilently) {
  {
    CameraAppRig rig;
    rig.Start();
    rig.ForgetLines();
    rig.manager->SetVideoStabilizationModes(VideoStabilizationMode::Off);
    EXPECT_EQ(rig.Device().GetVideoStabilizationMode(), VideoStabilizationMode::Off);
    EXPECT_EQ(rig.manager->GetVideoStabilizationModes(), VideoStabilizationMode::Off);
    EXPECT_EQ(rig.manager->DesiredCameraValues()->VideoStabilizationMode(), VideoStabilizationMode::Off);
    EXPECT_TRUE(rig.NewLines().empty());
  }
  {
    // A camera without stabilisation starts with Off as its desired value, and a refused Standard
    // must leave both it and the device there. Neither outcome logs, so a caller learns the result
    // only by reading the mode back.
    Platform::SyntheticCameraOptions options = SmallCamera();
    options.stabilization = false;
    CameraAppRig rig(options);
    rig.Start();
    ASSERT_EQ(rig.manager->DesiredCameraValues()->VideoStabilizationMode(), VideoStabilizationMode::Off);
    rig.ForgetLines();
    rig.manager->SetVideoStabilizationModes(VideoStabilizationMode::Standard);
    EXPECT_EQ(rig.Device().GetVideoStabilizationMode(), VideoStabilizationMode::Off);
    EXPECT_EQ(rig.manager->DesiredCameraValues()->VideoStabilizationMode(), VideoStabilizationMode::Off);
    EXPECT_TRUE(rig.NewLines().empty());
  }
}

TEST(DeviceCameraManagerTest, SetCameraPreviewFrameRateKeepsTheRateAndAsksForTheNearestEnum) {
  CameraAppRig rig;
  rig.Start();
  rig.manager->SetCameraPreviewFrameRate(24);
  EXPECT_EQ(rig.manager->DesiredCameraValues()->FrameRateCameraValue(), 24);
  // 24 is 6 away from 30 and 9 from 15, so the camera is asked for Fps30, while the device and the
  // desired values get 24 itself.
  EXPECT_EQ(rig.camera->GetRequestedFrameRate(), RequestedFrameRate::Fps30);
  EXPECT_EQ(rig.Device().FrameRate(), 24);
  EXPECT_EQ(rig.manager->GetFrameRate(), 24);
}

// The flashlight signal: which light it uses and when it is lit, sampled after each frame of 1/30 s.
struct FlashCase {
  std::string name;
  bool torch;
  bool flash;
  int times;
  float duration;
  float initialDelay;
  bool usesTorch;  // else the flash, when lit at all
  float onAt;      // seconds after the start; lit while onAt <= t < offAt
  // Equal bounds make an empty window, as 9 and 9 do for the cases in which nothing may light.
  float offAt;
  std::vector<std::string> lines;  // the log lines of one pulse
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FlashCase; failures then print the case name instead of raw bytes.
void PrintTo(const FlashCase& c, std::ostream* os) {
  *os << c.name;
}

// Holds no rig of its own, because the camera options depend on the parameter and must be known
// before the rig is built.
class FlashlightSignalTest : public ::testing::TestWithParam<FlashCase> {};

// With both lights present the torch is taken; the flash serves only when there is no torch. The
// support line is logged first in all three sets, even when there is no light.
const std::vector<std::string> kTorchLines{
    "[Flashlight] EnableFlashlight this.SupportsTorch True this.SupportsFlash True",
    "[EnableFlashlight] Torch Mode"};
const std::vector<std::string> kFlashLines{
    "[Flashlight] EnableFlashlight this.SupportsTorch False this.SupportsFlash True",
    "[EnableFlashlight] Flash Mode"};
const std::vector<std::string> kNoLightLines{
    "[Flashlight] EnableFlashlight this.SupportsTorch False this.SupportsFlash False",
    "[EnableFlashlight] Not supported"};

TEST_P(FlashlightSignalTest, LightsForTheDurationAfterTheDelay) {
  const FlashCase& c = GetParam();
  Platform::SyntheticCameraOptions options = SmallCamera();
  options.torch = c.torch;
  options.flash = c.flash;
  CameraAppRig rig(options);
  rig.Start();
  EXPECT_EQ(rig.manager->SupportsTorch(), c.torch);
  EXPECT_EQ(rig.manager->SupportsFlash(), c.flash);
  EXPECT_EQ(rig.manager->SupportsFlashSignal(), c.torch || c.flash);
  SpyCameraDevice& device = rig.Device();
  rig.ForgetLines();

  // Started on another component of the scene, as the recording manager does.
  rig.recording->StartRoutine(
      rig.manager->ShowFlashlightSignalCoroutine(c.times, c.duration, c.initialDelay));
  // Samples frames 0 to 90, three seconds. Frame 0 is taken before any step, so without a delay
  // the light must come on inside StartRoutine.
  for (int frame = 0; frame <= 90; ++frame) {
    if (frame > 0) rig.scene.Step();
    const double t = frame / 30.0;
    // The small margin absorbs rounding where a frame falls on a boundary. A one-second pulse from
    // 0 is lit for frames 0 to 29 and dark at frame 30; two half-second pulses are still lit at
    // frame 15, where the second takes over.
    const bool lit = c.onAt <= t + 1e-4 && t + 1e-4 < c.offAt;
    SCOPED_TRACE(frame);
    // Both lights are checked on each frame, so the one not in use has to stay off throughout.
    EXPECT_EQ(device.TorchLevel(), lit && c.usesTorch ? 1.0f : 0.0f);
    EXPECT_EQ(device.GetFlashMode(), lit && !c.usesTorch ? FlashMode::On : FlashMode::Off);
  }
  std::vector<std::string> expected;
  // The lines repeat once per pulse. With zero or -3 times the loop does not run, and an empty log
  // is expected.
  for (int i = 0; i < c.times; ++i) expected.insert(expected.end(), c.lines.begin(), c.lines.end());
  EXPECT_EQ(rig.NewLines(), expected);
}

// The last argument turns the case name into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlashlightSignalTest,
    ::testing::Values(
        FlashCase{"OnePulseWithTheTorch", true, true, 1, 1.0f, 0.0f, true, 0.0f, 1.0f, kTorchLines},
        FlashCase{"FlashWithoutATorch", false, true, 1, 1.0f, 0.0f, false, 0.0f, 1.0f, kFlashLines},
        FlashCase{"AfterTheInitialDelay", true, true, 1, 0.5f, 0.5f, true, 0.5f, 1.0f, kTorchLines},
        // Pulses follow each other without a pause.
        FlashCase{"TwoPulsesBackToBack",
                  true,
                  false,
                  2,
                  0.5f,
                  0.0f,
                  true,
                  0.0f,
                  1.0f,
                  {"[Flashlight] EnableFlashlight this.SupportsTorch True this.SupportsFlash False",
                   "[EnableFlashlight] Torch Mode"}},
        FlashCase{"NoLightOnlyLogs", false, false, 1, 1.0f, 0.0f, true, 9.0f, 9.0f, kNoLightLines},
        FlashCase{"ZeroTimesDoesNothing", true, true, 0, 1.0f, 0.0f, true, 9.0f, 9.0f, {}},
        FlashCase{"NegativeTimesDoesNothing", true, true, -3, 1.0f, 0.0f, true, 9.0f, 9.0f, {}}),
    [](const auto& info) { return info.param.name; });

// A signal stopped while the light burns (a new take, a stop, the app quitting) puts it out: left on, it
// would burn through the next take.
TEST(DeviceCameraManagerTest, FlashlightStoppedWhileOnGoesOut) {
  CameraAppRig rig;
  rig.Start();
  const Engine::RoutineHandle signal =
      rig.recording->StartRoutine(rig.manager->ShowFlashlightSignalCoroutine(1, 1.0f, 0.0f));
  // Ten frames are a third of a second, well inside the one-second pulse. The torch must then go
  // out within StopRoutine, as no step follows it.
  rig.scene.Step(10);
  ASSERT_EQ(rig.Device().TorchLevel(), 1.0f);
  rig.recording->StopRoutine(signal);
  EXPECT_EQ(rig.Device().TorchLevel(), 0.0f);
  // Stopped before it lit, it leaves the light alone.
  rig.Device().SetTorchLevel(1.0f);
  // The two-second delay is still running after ten frames, so this signal has not lit anything.
  // The level set by hand must survive: a stopped signal puts out only a light it turned on
  // itself.
  const Engine::RoutineHandle delayed =
      rig.recording->StartRoutine(rig.manager->ShowFlashlightSignalCoroutine(1, 1.0f, 2.0f));
  rig.scene.Step(10);
  rig.recording->StopRoutine(delayed);
  EXPECT_EQ(rig.Device().TorchLevel(), 1.0f);
}

TEST(DeviceCameraManagerTest, DesiredValuesFollowTheCameraOnlyWhileExposureIsContinuous) {
  CameraAppRig rig;
  // The room gets darker, so automatic exposure keeps moving.
  rig.Start();
  // Keeps automatic exposure moving, so the comparisons below meet changing values.
  rig.Synthetic().SetRoomLight(0.2f);
  std::vector<std::pair<float, float>> exposures;
  for (int i = 0; i < 10; ++i) {
    rig.scene.Step();
    const Platform::CameraImage& image = rig.camera->CurrentImage();
    ASSERT_TRUE(image.exposureDuration && image.iso);
    EXPECT_EQ(rig.manager->CurrentCameraExposureDuration(), *image.exposureDuration);
    EXPECT_EQ(rig.manager->CurrentCameraIso(), *image.iso);
    EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(), *image.exposureDuration);
    EXPECT_EQ(rig.manager->DesiredCameraValues()->IsoCameraValue(), *image.iso);
    exposures.emplace_back(*image.exposureDuration, *image.iso);
  }
  // Proves that the exposure did move; with constant readings, the equalities above could hold for
  // values that were never updated.
  EXPECT_NE(exposures.front(), exposures.back());

  // Set while automatic: the next frame's values replace it.
  rig.manager->SetExposureDurationCamera(0.002f, 60.0f);
  rig.scene.Step();
  EXPECT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(),
            *rig.camera->CurrentImage().exposureDuration);

  // Locked: the desired values keep what the app set, whatever the frames report.
  rig.manager->SetExposureMode(ExposureMode::Locked);
  rig.manager->SetExposureDurationCamera(0.002f, 60.0f);
  rig.scene.Step(5);
  // Makes sure that the frames report another duration, so the 0.002 found in the desired values
  // can only come from the app.
  EXPECT_NE(*rig.camera->CurrentImage().exposureDuration, 0.002f);
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->ExposureDurationCameraValue(), 0.002f);
  EXPECT_FLOAT_EQ(rig.manager->DesiredCameraValues()->IsoCameraValue(), 60.0f);
  // The current values go on following the frames in any case; locking detaches only the desired
  // ones.
  EXPECT_EQ(rig.manager->CurrentCameraExposureDuration(), *rig.camera->CurrentImage().exposureDuration);
}

TEST(DeviceCameraManagerTest, DebugLabelsShowTheCurrentAndDesiredValues) {
  CameraAppRig rig;
  const auto label = [&](std::string name) -> Engine::Text& {
    Engine::SceneObject& object = rig.scene.Create(std::move(name), rig.canvas);
    object.AddComponent<Engine::RectTransform>();
    return object.AddComponent<Engine::Text>();
  };
  Engine::Text& current = label("Current Values");
  Engine::Text& desired = label("Desired Values");
  // Both labels are attached before the start, when there are no values to show yet.
  rig.manager->SetCameraCurrentValuesDebugLabel(&current);
  rig.manager->SetCameraDesiredValuesDebugLabel(&desired);
  rig.Start();
  rig.scene.Step();
  EXPECT_EQ(current.GetText(), "CurrentValues:\n" + rig.manager->GetCurrentCameraValues()->ToString());
  EXPECT_EQ(desired.GetText(), "DesiredValues:\n" + rig.manager->DesiredCameraValues()->ToString());
  // A change of the exposure mode shows at once.
  rig.manager->SetExposureMode(ExposureMode::Locked);
  // No step after the mode change, so the setter itself refreshes both labels instead of leaving
  // it to the next frame.
  EXPECT_NE(current.GetText().find("_exposureMode: Locked"), std::string::npos);
  EXPECT_NE(desired.GetText().find("_exposureMode: Locked"), std::string::npos);
}

}  // namespace
}  // namespace CameraAppTesting
