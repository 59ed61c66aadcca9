/*
 * Checks how the base module and the pass-through effect respond to frames, recording events,
 * enabling, creation and destruction. A test subclass notes its hook calls in one list, so whole
 * sequences can be compared and a missing, doubled or misplaced call shows. Some tests use a bare
 * scene and hand frames straight to the module; the others use the rig, where frames come from the
 * synthetic camera and events are raised by hand on the managers. Log lines serve as results as
 * well, because some behaviour, such as a restore with nothing stored, leaves no other trace.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"
#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "tests/app/Common/Scripts/PostProcessing/EffectRig.h"
#include "tests/support/TestScene.h"

namespace {

using Common::Scripts::UI::DeviceOrientationManager;
using EffectTesting::EffectRig;
using Engine::DeviceOrientation;
using Engine::LogLevel;
using Vantori::Common::ApplicationManager;
using Vantori::Common::Constants;
using Vantori::Common::DeviceCameraManager;
using Vantori::Common::RecordingManager;
using Vantori::Common::Postprocessing::PassThroughModule;
using Vantori::Common::Postprocessing::PostProcessingModule;
using Vantori::Common::UI::DebugPanel;
using StartResult = RecordingManager::StartRecordingResult;
using StopResult = RecordingManager::StopRecordingResult;

// Reads the constant when a test runs, so nothing here depends on the order in which globals of
// different source files are initialised.
const std::string& StoreKey() {
  return Constants::CameraSettingsStoreKeyPostProcessingModule;
}
// Logged for each restore, even if nothing was stored, so counting it tells how many restores ran.
const std::string kRestoreLine = "RestoreCameraValuesAndPurge: PostProcessingModule";

// An effect that notes every hook call in order; like the app's effect it locks the camera and
// stores the previous values on pre-record, and it puts one entry into the debug menu.
class HookModule : public PostProcessingModule {
 public:
  // Order matters here: tests compare the whole list, so a new note in any hook changes the
  // sequences they expect.
  std::vector<std::string> calls;
  Engine::Texture* initializedWith = nullptr;
  // Gets one element for each build of the menu, so a second build would show as a second root.
  std::vector<Engine::RectTransform*> debugRoots;

  int Count(const std::string& call) const {
    int n = 0;
    for (const auto& c : calls) n += c == call ? 1 : 0;
    return n;
  }
  // Used by the pre-record hook below, and called directly by the test that has no camera manager.
  void LockAndStore() { SetAllCameraModesToLockedAndStorePreviousValues(false); }
  void Restore() { RestoreCameraSettingsToBeforeLocking(); }

 protected:
  void PerformInitialCamaraSetup() override { calls.push_back("setup"); }
  void InitializeWithFrame(Engine::Texture* frame) override {
    calls.push_back("init");
    initializedWith = frame;
  }
  void ProcessFrameInternal(Engine::Texture* /*frame*/) override { calls.push_back("frame"); }
  void OnDeviceOrientationChange(DeviceOrientation /*orientation*/) override {
    calls.push_back("orientation");
  }
  // The base class runs first, then the call is noted, then the camera is locked, so a test that
  // raises pre-record finds both the note and the stored values.
  void OnPreRecord() override {
    PostProcessingModule::OnPreRecord();
    calls.push_back("pre-record");
    LockAndStore();
  }
  // Nothing in this class acts on the result, so the restoring that tests see after an error comes
  // from the base class.
  void OnStartRecording(StartResult result) override {
    PostProcessingModule::OnStartRecording(result);
    calls.push_back("start");
  }
  void OnStopRecording(StopResult result) override {
    PostProcessingModule::OnStopRecording(result);
    calls.push_back("stop");
  }
  void BuildDebugMenu(Engine::RectTransform* root) override {
    debugRoots.push_back(root);
    // The new object becomes a child of the root's owner, where the rig's old entries were, and
    // its name tells it apart from them.
    GetScene().CreateObject("Effect Entry", &root->Owner()).AddComponent<Engine::RectTransform>();
  }
};

// Copies the pixels out, so that two textures compare by content and not by address.
std::vector<std::uint8_t> Pixels(const Engine::Texture& texture) {
  const auto rgba = texture.Rgba();
  return {rgba.begin(), rgba.end()};
}

TEST(PostProcessingModuleTest, TheFirstFrameIsSetUpAndInitialisedOnceAndEveryFrameIsProcessed) {
  // A module alone in its scene: each missing collaborator is named, and nothing fails for it.
  Testing::TestScene scene;
  auto& module = scene.Create("Effect").AddComponent<HookModule>();
  // The order is part of the expectation, since the error lines are compared as a sequence.
  const std::vector<std::string> missing = {"DeviceCameraManager", "RecordingManager",
                                            "DeviceOrientationManager", "ApplicationManager", "DebugPanel"};
  std::vector<std::string> expectedErrors;
  for (const auto& name : missing) {
    expectedErrors.push_back("[PostProcessingModule] No " + name +
                             " in the scene: what needs it is left out");
  }
  EXPECT_EQ(scene.Log().Lines(LogLevel::Error), expectedErrors);
  EXPECT_TRUE(module.debugRoots.empty());
  // Without a camera manager both calls have nothing to work on. They must neither fail nor log,
  // which the error count at the end of the test confirms.
  module.LockAndStore();
  module.Restore();

  Engine::Texture2D first(8, 4);
  Engine::Texture2D second(8, 4);
  EXPECT_FALSE(module.IsInitialized());
  EXPECT_EQ(module.LastCameraFrame(), nullptr);
  module.ProcessFrame(&first);
  EXPECT_TRUE(module.IsInitialized());
  EXPECT_EQ(module.LastCameraFrame(), &first);
  module.ProcessFrame(&second);
  // Setup and initialisation both come before the first frame is processed, and the second frame
  // adds only its own "frame".
  EXPECT_EQ(module.calls, (std::vector<std::string>{"setup", "init", "frame", "frame"}));
  // The effect keeps the frame it was initialised with, while the last camera frame moves on to
  // the second one.
  EXPECT_EQ(module.initializedWith, &first);
  EXPECT_EQ(module.LastCameraFrame(), &second);
  // Whether the effect is applied does not touch the sequence.
  EXPECT_FALSE(module.IsEnabled());
  // Still the five errors from creation: neither locking, restoring nor processing frames reports
  // the missing managers again.
  EXPECT_EQ(scene.Log().Lines(LogLevel::Error).size(), missing.size());
}

TEST(PostProcessingModuleTest, TimeSinceTheReferenceImageRequestIsRealTimeMinusTheRequestTime) {
  Testing::TestScene scene;
  auto& module = scene.Create("Effect").AddComponent<HookModule>();
  // A step lasts a thirtieth of a second, so 3 steps give 0.1 s, and the advance brings real time
  // to 0.35 s without running another frame.
  scene.Step(3);
  scene.Clock().Advance(0.25);
  EXPECT_EQ(module.GetLastPrepareWithReferenceImageTimestamp(), -1.0f);
  // Before any request: the time since start plus 1.
  EXPECT_FLOAT_EQ(module.GetTimeSincePrepareEffectWithReferenceImageRequested(),
                  Engine::Time::RealtimeSinceStartup() + 1.0f);
  // The request time of -1 is subtracted like any other, so the result is 0.1 + 0.25 + 1 = 1.35 s.
  EXPECT_NEAR(module.GetTimeSincePrepareEffectWithReferenceImageRequested(), 3.0 / 30.0 + 0.25 + 1.0, 1e-5);

  // The request moves the stored time to now, so the elapsed time falls from 1.35 s to 0.
  module.PrepareEffectWithReferenceImage();
  EXPECT_FLOAT_EQ(module.GetLastPrepareWithReferenceImageTimestamp(), Engine::Time::RealtimeSinceStartup());
  EXPECT_FLOAT_EQ(module.GetTimeSincePrepareEffectWithReferenceImageRequested(), 0.0f);
  scene.Clock().Advance(0.5);  // real time runs between frames too
  EXPECT_NEAR(module.GetTimeSincePrepareEffectWithReferenceImageRequested(), 0.5, 1e-5);
  scene.Step(6);
  // The 0.5 s from the clock and 6 steps of a thirtieth add up to 0.7 s since the request.
  EXPECT_NEAR(module.GetTimeSincePrepareEffectWithReferenceImageRequested(), 0.5 + 6.0 / 30.0, 1e-5);
}

TEST(PostProcessingModuleTest, FailedAndAbortedRecordingsRestoreTheStoredCameraValues) {
  EffectRig<HookModule> rig;
  rig.Start();
  DeviceCameraManager& camera = *rig.manager;
  const auto focusBefore = camera.GetFocusMode();
  // Were the camera locked already, the later checks could not tell a restored mode from one that
  // was never restored.
  ASSERT_NE(focusBefore, Platform::FocusMode::Locked);
  EXPECT_FALSE(camera.HasStoredCameraValues(StoreKey()));

  // Pre-record locks and stores under the module's key; a successful stop leaves both in place.
  rig.recording->OnPreRecord.Raise();
  EXPECT_TRUE(camera.HasStoredCameraValues(StoreKey()));
  EXPECT_EQ(camera.GetFocusMode(), Platform::FocusMode::Locked);
  rig.recording->OnStartRecording.Raise(StartResult::Success);
  rig.recording->OnStopRecording.Raise(StopResult::Success);
  EXPECT_TRUE(camera.HasStoredCameraValues(StoreKey()));
  EXPECT_EQ(camera.GetFocusMode(), Platform::FocusMode::Locked);
  EXPECT_EQ(rig.scene.Log().Count(kRestoreLine), 0);

  // A failed stop restores the snapshot and removes it.
  rig.recording->OnStopRecording.Raise(StopResult::Error);
  EXPECT_FALSE(camera.HasStoredCameraValues(StoreKey()));
  EXPECT_EQ(camera.GetFocusMode(), focusBefore);

  // So does a failed start.
  rig.recording->OnPreRecord.Raise();
  // Asserted first, because the check that the values are gone would otherwise pass even if
  // nothing had been stored.
  ASSERT_TRUE(camera.HasStoredCameraValues(StoreKey()));
  rig.recording->OnStartRecording.Raise(StartResult::Error);
  EXPECT_FALSE(camera.HasStoredCameraValues(StoreKey()));
  EXPECT_EQ(camera.GetFocusMode(), focusBefore);

  // An abort restores whatever its result, and an abort with nothing stored is harmless.
  rig.recording->OnPreRecord.Raise();
  ASSERT_TRUE(camera.HasStoredCameraValues(StoreKey()));
  rig.recording->OnAbortRecording.Raise(StopResult::Success);
  EXPECT_FALSE(camera.HasStoredCameraValues(StoreKey()));
  EXPECT_EQ(camera.GetFocusMode(), focusBefore);
  rig.recording->OnAbortRecording.Raise(StopResult::None);
  EXPECT_FALSE(camera.HasStoredCameraValues(StoreKey()));
  // The four are the failed stop, the failed start, the abort with a snapshot and the abort
  // without one.
  EXPECT_EQ(rig.scene.Log().Count(kRestoreLine), 4);
  EXPECT_TRUE(rig.scene.Log().Lines(LogLevel::Error).empty());
}

TEST(PostProcessingModuleTest, DisablingAndReenablingTheComponentKeepsOneSubscriptionPerEvent) {
  EffectRig<HookModule> rig;
  HookModule& module = *rig.module;
  RecordingManager& recording = *rig.recording;
  // Raises each event the module listens to once. The start and stop results are successes, so the
  // abort alone causes a restore and its log line can be attributed.
  auto raiseAll = [&] {
    rig.orientation->OnDeviceOrientationChange.Raise(DeviceOrientation::LandscapeLeft);
    recording.OnPreRecord.Raise();
    recording.OnStartRecording.Raise(StartResult::Success);
    recording.OnStopRecording.Raise(StopResult::Success);
    recording.OnAbortRecording.Raise(StopResult::Success);
  };

  // The effect flag is the module's own SetEnabled; it leaves the component enabled.
  module.SetEnabled(true);
  EXPECT_TRUE(module.IsEnabled());
  EXPECT_TRUE(module.Enabled());

  // The qualified name reaches the component's own switch, as a plain SetEnabled on the module
  // sets the effect flag instead.
  module.Engine::Component::SetEnabled(false);
  raiseAll();
  // The camera was never started, so no frame notes can be in the list, and anything found here
  // would come from a subscription that outlived the disabling.
  EXPECT_TRUE(module.calls.empty());
  EXPECT_EQ(rig.scene.Log().Count(kRestoreLine), 0);

  // Going on, off and on again would leave two handlers per event if disabling did not remove the
  // first, and each hook would then be noted twice.
  module.Engine::Component::SetEnabled(true);
  module.Engine::Component::SetEnabled(false);
  module.Engine::Component::SetEnabled(true);
  raiseAll();
  // The subclass has no hook for an abort, so that event shows only in the restore line counted
  // next.
  EXPECT_EQ(module.calls, (std::vector<std::string>{"orientation", "pre-record", "start", "stop"}));
  EXPECT_EQ(rig.scene.Log().Count(kRestoreLine), 1);  // the abort, once
  // Each event holds its do-nothing subscriber and the module's one; start and stop also the
  // application manager's.
  EXPECT_EQ(rig.orientation->OnDeviceOrientationChange.Count(), 2);
  EXPECT_EQ(recording.OnPreRecord.Count(), 2);
  EXPECT_EQ(recording.OnStartRecording.Count(), 3);
  EXPECT_EQ(recording.OnStopRecording.Count(), 3);
  EXPECT_EQ(recording.OnAbortRecording.Count(), 2);
  // The effect flag set at the start has survived all switching of the component.
  EXPECT_TRUE(module.IsEnabled());
}

TEST(PostProcessingModuleTest, CreationReplacesTheDebugRootsEntriesWithTheEffects) {
  EffectRig<HookModule> rig;
  for (const auto& old : rig.oldEntries) EXPECT_EQ(old.Get(), nullptr);
  // Comparing with a list of one root also proves that the menu was built just once.
  EXPECT_EQ(rig.module->debugRoots, std::vector<Engine::RectTransform*>{rig.debugRoot});
  // Asserted, since the next line reads the first child.
  ASSERT_EQ(rig.debugRoot->Owner().ChildCount(), 1);
  EXPECT_EQ(rig.debugRoot->Owner().Child(0).Name(), "Effect Entry");
  EXPECT_TRUE(rig.scene.Log().Lines(LogLevel::Error).empty());
}

TEST(PostProcessingModuleTest, PassThroughOutputIsTheCameraFrameAndIsShownFromTheFirstFrame) {
  EffectRig<PassThroughModule> rig;
  PassThroughModule& module = *rig.module;
  // Collects every announcement instead of the latest, so a repeated one would be noticed. The
  // handler is added before the camera starts, ahead of the first frame.
  std::vector<Engine::RenderTexture*> announced;
  module.OnInitialized.Add([&](Engine::RenderTexture* texture) { announced.push_back(texture); });
  EXPECT_EQ(module.OutputTexture(), nullptr);
  EXPECT_EQ(rig.rawImage->GetTexture(), nullptr);

  rig.Start();
  Engine::RenderTexture* output = module.OutputTexture();
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(announced, std::vector<Engine::RenderTexture*>{output});
  // The output takes its size from the first frame, here the 96 by 54 of the rig's camera.
  EXPECT_EQ(output->Width(), 96);
  EXPECT_EQ(output->Height(), 54);
  EXPECT_EQ(output->Format(), Engine::RenderTextureFormat::Default);
  // The manager and the image on the canvas must hold the very texture the module made, not a copy
  // of it.
  EXPECT_EQ(rig.manager->OutputTexture(), output);
  EXPECT_EQ(rig.rawImage->GetTexture(), output);
  const Engine::Texture2D* frame = rig.camera->CameraTexture();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(Pixels(*output), Pixels(*frame));

  // Every later frame is copied too, the same whether the effect is enabled or not.
  rig.manager->EnableEffect();
  rig.scene.Step(4);
  EXPECT_TRUE(module.IsEnabled());
  EXPECT_EQ(Pixels(*output), Pixels(*rig.camera->CameraTexture()));

  // A frame of another size is scaled into the output, which keeps its size and is not announced again.
  Engine::Texture2D larger(200, 100);
  // With a single colour the expected result does not depend on how scaling from 200 by 100 to 96
  // by 54 mixes neighbouring pixels.
  larger.Fill(Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
  module.ProcessFrame(&larger);
  EXPECT_EQ(module.OutputTexture(), output);
  EXPECT_EQ(output->Width(), 96);
  EXPECT_EQ(output->Height(), 54);
  std::vector<std::uint8_t> red;
  // 96 * 54 gives 5184 pixels of four bytes each, 20736 bytes in all.
  for (int i = 0; i < 96 * 54; ++i) red.insert(red.end(), {255, 0, 0, 255});
  EXPECT_EQ(Pixels(*output), red);
  EXPECT_EQ(announced.size(), 1u);
  EXPECT_TRUE(rig.scene.Log().Lines(LogLevel::Warning).empty());
}

TEST(PostProcessingModuleTest, PassThroughWarnsOnceOfMissingFramesAndReleasesItsOutputOnDestruction) {
  Testing::TestScene scene;
  Engine::SceneObject& object = scene.Create("Effect");
  auto& module = object.AddComponent<PassThroughModule>();
  std::vector<Engine::RenderTexture*> announced;
  module.OnInitialized.Add([&](Engine::RenderTexture* texture) { announced.push_back(texture); });

  // Two missing frames in a row give one warning, and neither creates an output nor announces one.
  module.ProcessFrame(nullptr);
  module.ProcessFrame(nullptr);
  EXPECT_EQ(module.OutputTexture(), nullptr);
  EXPECT_TRUE(announced.empty());
  EXPECT_EQ(scene.Log().Lines(LogLevel::Warning),
            std::vector<std::string>{"[PassThroughModule] No camera frame: nothing is drawn"});

  // The first real frame makes the output at its size and announces it.
  Engine::Texture2D frame(10, 6);
  frame.Fill(Engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
  module.ProcessFrame(&frame);
  ASSERT_NE(module.OutputTexture(), nullptr);
  EXPECT_EQ(announced, std::vector<Engine::RenderTexture*>{module.OutputTexture()});
  EXPECT_EQ(module.OutputTexture()->Width(), 10);
  EXPECT_EQ(module.OutputTexture()->Height(), 6);
  EXPECT_TRUE(module.OutputTexture()->IsCreated());
  EXPECT_EQ(Pixels(*module.OutputTexture()), Pixels(frame));
  // A missing frame after a real one does not warn again, so the warning comes once per module and
  // not once per gap.
  module.ProcessFrame(nullptr);
  EXPECT_EQ(scene.Log().Lines(LogLevel::Warning).size(), 1u);

  // Taken before the destruction, because the module cannot be asked for its output afterwards.
  // The object is destroyed at once, so the Ref can be checked without another step.
  const Engine::Ref<Engine::RenderTexture> output(module.OutputTexture());
  Engine::DestroyImmediate(object);
  EXPECT_EQ(output.Get(), nullptr);
}

}  // namespace
