/*
 * Tests the camera manager against a synthetic camera described by a short text, mostly in a
 * stepped scene where the frame count decides what has happened. Starting and stopping return
 * operations that complete during later steps, after which frames reach the handlers on the main
 * thread. The tests follow one manager through start, stop, interrupted start, device loss and
 * changes of facing or rate, and count frames and log lines to catch repeats. One test uses live
 * pacing instead, where real time passes and only order can be checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/camera/CameraRig.h"

namespace Platform {
namespace {

// Rethrowing is the way to read the text inside an exception_ptr. The fault must not be null, and
// an exception not derived from std::exception passes through to the caller.
std::string Message(const std::exception_ptr& fault) {
  try {
    std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return e.what();
  }
}

TEST(CameraManagerTest, StartCompletesAfterTheDelayThenFramesArriveOncePerFrame) {
  CameraRig rig;
  std::vector<std::int64_t> indices;
  bool onMainThread = true;
  bool afterCompletion = true;
  const std::thread::id main = std::this_thread::get_id();
  const Engine::AsyncOp<> op = rig.manager->StartRunning();
  // The handler is added after the start was requested but before any step, so it cannot miss the
  // first frame. It captures op to check that no frame arrives ahead of the completion.
  rig.manager->OnFrameReady().Add([&] {
    indices.push_back(rig.manager->CurrentImage().frameIndex);
    onMainThread = onMainThread && std::this_thread::get_id() == main;
    afterCompletion = afterCompletion && op.IsDone();
  });

  int frames = 0;
  // The cap of 60 steps keeps a start that never completes from hanging the test. Until completion
  // no device may be visible.
  while (!op.IsDone() && frames < 60) {
    EXPECT_EQ(rig.manager->ActiveDevice(), nullptr);
    rig.scene.Step();
    ++frames;
  }
  ASSERT_TRUE(op.Succeeded());
  // 0.25 s at 30 frames a second, and the frame that hands the completion over.
  EXPECT_GE(frames, 7);
  EXPECT_LE(frames, 10);
  // The first frame comes in the frame in which the start completes.
  EXPECT_EQ(indices, std::vector<std::int64_t>{0});
  EXPECT_TRUE(rig.manager->IsRunning());
  ASSERT_NE(rig.manager->ActiveDevice(), nullptr);
  EXPECT_EQ(rig.manager->ActiveDevice()->Facing(), CameraFacing::World);

  rig.scene.Step(12);
  // One frame came with the completion and twelve with the steps, 1 + 12 = 13, so no step went
  // without a frame and none brought two.
  ASSERT_EQ(indices.size(), 13u);
  for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_EQ(indices[i], indices[i - 1] + 1);
  EXPECT_TRUE(onMainThread);
  EXPECT_TRUE(afterCompletion);
  const CameraImage& image = rig.manager->CurrentImage();
  EXPECT_EQ(image.width, 96);
  EXPECT_EQ(image.height, 54);
  ASSERT_TRUE(image.exposureDuration && image.iso);
  // The frame's values; automatic exposure may have moved the device on a little since.
  EXPECT_NEAR(*image.exposureDuration, rig.Device().ExposureDuration(),
              rig.Device().ExposureDuration() * 0.05f);
  EXPECT_NEAR(*image.iso, rig.Device().Iso(), rig.Device().Iso() * 0.05f);
  ASSERT_NE(rig.manager->CameraTexture(), nullptr);
  EXPECT_EQ(rig.manager->CameraTexture()->Width(), 96);
  ASSERT_NE(rig.manager->CurrentFrame(), nullptr);
  // The mask has one entry per pixel, 96 x 54 = 5184.
  EXPECT_EQ(rig.manager->CurrentFrame()->clothMask.size(), 96u * 54u);
  EXPECT_EQ(rig.manager->DroppedFrames(), 0u);

  // The texture is the same object frame after frame, its pixels updated in place.
  const Engine::Texture2D* texture = rig.manager->CameraTexture();
  const std::uint64_t version = texture->Version();
  rig.scene.Step();
  EXPECT_EQ(rig.manager->CameraTexture(), texture);
  EXPECT_GT(texture->Version(), version);
}

TEST(CameraManagerTest, AFailingStartReportsItsFaultAndTheAppGoesOn) {
  CameraRig rig("synthetic:96x54,fail-start");
  const Engine::AsyncOp<> op = rig.manager->StartRunning();
  // Thirty steps are a full second, well beyond the quarter second a start takes, so the operation
  // has to be settled by now.
  rig.scene.Step(30);
  ASSERT_TRUE(op.IsDone());
  ASSERT_NE(op.Fault(), nullptr);
  EXPECT_EQ(Message(op.Fault()), "the synthetic camera failed to start");
  EXPECT_FALSE(rig.manager->IsRunning());
  EXPECT_EQ(rig.manager->ActiveDevice(), nullptr);
  EXPECT_EQ(rig.manager->CameraTexture(), nullptr);
  EXPECT_EQ(
      rig.scene.Log().Count("[CameraManager] Camera start failed: the synthetic camera failed to start"), 1);
}

TEST(CameraManagerTest, StopEndsTheFramesAndAStartAfterItResumesThem) {
  CameraRig rig;
  int frames = 0;
  rig.manager->OnFrameReady().Add([&] { ++frames; });
  rig.Start();
  rig.scene.Step(5);
  const std::int64_t before = rig.manager->CurrentImage().frameIndex;

  const Engine::AsyncOp<> stop = rig.manager->StopRunning();
  // The device is gone as soon as the stop is requested, while the operation itself completes
  // during the steps that follow.
  EXPECT_EQ(rig.manager->ActiveDevice(), nullptr);
  const int framesAtStop = frames;
  rig.scene.Step(20);
  EXPECT_TRUE(stop.Succeeded());
  EXPECT_EQ(frames, framesAtStop);

  rig.Start();
  rig.scene.Step(3);
  EXPECT_GT(frames, framesAtStop);
  // Frame indices go on across a stop and do not begin again at 0.
  EXPECT_GT(rig.manager->CurrentImage().frameIndex, before);
}

TEST(CameraManagerTest, AStartThatAStopInterruptedIsCarriedOnByTheNextStart) {
  CameraRig rig;
  const Engine::AsyncOp<> first = rig.manager->StartRunning();
  // Two steps are about 0.07 s, too short for the start to finish, so the stop arrives while the
  // camera is still opening.
  rig.scene.Step(2);
  rig.manager->StopRunning();  // paused while the camera was still opening
  rig.scene.Step(30);
  // The interrupted start is neither completed nor failed. It stays pending, so that code awaiting
  // it is served by the next start.
  EXPECT_FALSE(first.IsDone());
  EXPECT_FALSE(rig.manager->IsRunning());

  const Engine::AsyncOp<> second = rig.manager->StartRunning();  // resumed
  rig.scene.Step(12);
  EXPECT_TRUE(first.Succeeded()) << "the start the app waits for completes once the camera runs";
  EXPECT_TRUE(second.Succeeded());
  EXPECT_TRUE(rig.manager->IsRunning());

  // Starting a running camera completes at once.
  const Engine::AsyncOp<> again = rig.manager->StartRunning();
  // Even a start with nothing left to do needs one step to hand over its completion.
  rig.scene.Step();
  EXPECT_TRUE(again.Succeeded());
}

TEST(CameraManagerTest, AVanishedCameraIsReportedOnceAndTheAppKeepsTicking) {
  CameraRig rig("synthetic:96x54,fail-after=1");
  std::vector<std::string> lost;
  rig.manager->OnDeviceLost().Add([&](const std::string& reason) { lost.push_back(reason); });
  rig.Start();
  // Twenty steps are about 0.67 s of running and must pass without a loss. The next forty bring
  // the total to 2 s, and the disconnection falls within them.
  rig.scene.Step(20);
  EXPECT_TRUE(lost.empty());
  EXPECT_TRUE(rig.manager->IsRunning());

  rig.scene.Step(40);
  ASSERT_EQ(lost, std::vector<std::string>{"the synthetic camera was disconnected"});
  // Still running, waiting for the device to come back.
  EXPECT_TRUE(rig.manager->IsRunning());
  EXPECT_NE(rig.manager->ActiveDevice(), nullptr);
  const std::vector<std::string> errors = rig.scene.Log().Lines(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(
      errors[0],
      "[CameraManager] Lost the camera (synthetic 96x54 at 30 fps): the synthetic camera was disconnected");

  // The frame counter shows that the app's loop keeps its pace, and the unchanged counts after two
  // more seconds show that the loss is not reported again.
  const int frameCount = Engine::Time::FrameCount();
  rig.scene.Step(60);
  EXPECT_EQ(Engine::Time::FrameCount(), frameCount + 60);
  EXPECT_EQ(lost.size(), 1u);
  EXPECT_EQ(rig.scene.Log().Lines(Engine::LogLevel::Error).size(), 1u);
  // The last picture stays on show.
  EXPECT_NE(rig.manager->CameraTexture(), nullptr);

  // Switching to the other camera of a source that has gone fails: the running ends, with no second
  // report.
  rig.manager->SetRequestedFacing(Platform::FacingRequest::PreferUser);
  rig.scene.Step(30);
  EXPECT_FALSE(rig.manager->IsRunning());
  EXPECT_EQ(lost.size(), 1u);
  EXPECT_EQ(rig.scene.Log().Lines(Engine::LogLevel::Error).size(), 1u);

  // A new start is allowed after the failed switch, but its fault is delivered through the
  // operation and tells of a camera that is disconnected, not of one that was just lost.
  const Engine::AsyncOp<> restart = rig.manager->StartRunning();
  rig.scene.Step(30);
  ASSERT_TRUE(restart.IsDone());
  EXPECT_EQ(Message(restart.Fault()), "the synthetic camera is disconnected");
}

TEST(CameraManagerTest, TheRequestedFacingPicksTheCameraAndSwitchesAtOnce) {
  CameraRig rig;
  rig.manager->SetRequestedFacing(FacingRequest::RequireUser);
  rig.Start();
  EXPECT_EQ(rig.Device().Facing(), CameraFacing::User);
  EXPECT_FALSE(rig.Device().HasTorch());
  EXPECT_FALSE(rig.Device().HasFlash());

  rig.manager->SetRequestedFacing(FacingRequest::PreferWorld);
  EXPECT_EQ(rig.Device().Facing(), CameraFacing::World) << "the device switches when asked";
  EXPECT_TRUE(rig.Device().HasTorch());
  int frames = 0;
  // The handler is added after the switch, so frames from the user-facing camera cannot be counted
  // by mistake.
  rig.manager->OnFrameReady().Add([&] { ++frames; });
  rig.scene.Step(15);
  EXPECT_GT(frames, 0) << "frames flow again from the other camera";
  EXPECT_TRUE(rig.manager->IsRunning());
  EXPECT_EQ(rig.manager->RequestedFacing(), FacingRequest::PreferWorld);
}

struct RateCase {
  RequestedFrameRate requested;
  int expected;
};

TEST(CameraManagerTest, TheRequestedFrameRateSetsTheNearestSupportedRate) {
  CameraRig rig;
  rig.Start();
  // Requests above the fastest supported rate end at 60. The order matters for DeviceDefault: it
  // follows a rate of 60, so reading 30 proves that the rate was really set back.
  const RateCase cases[] = {
      {RequestedFrameRate::Fps60, 60},  {RequestedFrameRate::Fps15, 15},
      {RequestedFrameRate::Lowest, 15}, {RequestedFrameRate::Fps120, 60},
      {RequestedFrameRate::Fps240, 60}, {RequestedFrameRate::DeviceDefault, 30},
      {RequestedFrameRate::Fps30, 30},
  };
  for (const RateCase& c : cases) {
    SCOPED_TRACE(EnumName(c.requested));
    rig.manager->SetRequestedFrameRate(c.requested);
    EXPECT_EQ(rig.Device().FrameRate(), c.expected);
  }
  EXPECT_EQ(rig.Device().SupportedFrameRates(), (std::vector<int>{15, 24, 30, 60}));
  // 26 is not supported; 24 is 2 away and 30 is 4 away, so 24 wins.
  rig.Device().SetFrameRate(26);
  EXPECT_EQ(rig.Device().FrameRate(), 24);

  // At 60 frames a second the camera makes two frames per app frame; the app sees the newer.
  rig.manager->SetRequestedFrameRate(RequestedFrameRate::Fps60);
  rig.scene.Step(2);
  const std::int64_t first = rig.manager->CurrentImage().frameIndex;
  rig.scene.Step(10);
  // Ten app frames at 30 a second last a third of a second, in which a camera at 60 makes 20
  // frames. The index therefore moves by 20 although the app sees just one of each pair.
  EXPECT_EQ(rig.manager->CurrentImage().frameIndex, first + 20);
}

TEST(CameraManagerTest, LivePacingDeliversFramesFromTheWorkerOnTheMainThread) {
  Testing::TestScene scene;
  CameraManager& manager = scene.Create("Camera").AddComponent<CameraManager>();
  manager.SetSource(*CameraSelection::Parse("synthetic:64x36,fps=60"));
  manager.SetPacing(CameraPacing::Live);
  std::vector<std::int64_t> indices;
  const std::thread::id main = std::this_thread::get_id();
  bool onMainThread = true;
  manager.OnFrameReady().Add([&] {
    indices.push_back(manager.CurrentImage().frameIndex);
    onMainThread = onMainThread && std::this_thread::get_id() == main;
  });
  const Engine::AsyncOp<> op = manager.StartRunning();
  // Real time passes between the stepped frames here; only the order of events is checked.
  for (int i = 0; i < 2000 && indices.size() < 5; ++i) {
    scene.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(op.Succeeded());
  ASSERT_GE(indices.size(), 5u);
  // Indices must rise but may skip, because in real time the camera can make several frames
  // between two steps.
  for (std::size_t i = 1; i < indices.size(); ++i) EXPECT_GT(indices[i], indices[i - 1]);
  EXPECT_TRUE(onMainThread);

  const Engine::AsyncOp<> stop = manager.StopRunning();
  for (int i = 0; i < 2000 && !stop.IsDone(); ++i) {
    scene.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(stop.Succeeded());
  // The count is taken once the stop has completed, and the ten rounds after it give the worker
  // time to deliver a frame that should no longer come.
  const std::size_t atStop = indices.size();
  for (int i = 0; i < 10; ++i) {
    scene.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(indices.size(), atStop);
}

TEST(CameraManagerTest, SameSeedSameFramesOtherSeedOtherFrames) {
  // Runs a fresh camera and returns the pixels of its frames. They are copied in the handler
  // because the manager updates one texture in place, and kept pointers would all show the last
  // picture.
  const auto run = [](const std::string& camera) {
    CameraRig rig(camera);
    std::vector<std::vector<std::uint8_t>> frames;
    rig.manager->OnFrameReady().Add([&] {
      const auto pixels = rig.manager->CameraTexture()->Rgba();
      frames.emplace_back(pixels.begin(), pixels.end());
    });
    rig.Start();
    // The light is set at the same point in each run, so the seed is the one thing that differs
    // between the compared recordings.
    rig.Backend().SetRoomLight(0.5f);
    rig.scene.Step(20);
    return frames;
  };
  const auto a = run("synthetic:64x36,seed=11");
  // The frame that comes with the start plus twenty steps make 21. Fixing the number first also
  // keeps the frame-by-frame comparison below from passing on empty lists.
  ASSERT_EQ(a.size(), 21u);
  EXPECT_EQ(run("synthetic:64x36,seed=11"), a);
  const auto b = run("synthetic:64x36,seed=12");
  ASSERT_EQ(b.size(), a.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NE(a[i], b[i]) << "frame " << i;
}

}  // namespace
}  // namespace Platform
