/*
 * Runs V4l2Backend against modelled video nodes and checks streaming, dropped frames, unplugging,
 * restarts and what is logged. A test shapes the fake device, calls Create, then Start; frames
 * pushed into the fake's queued buffers come out converted through the backend's frame exchange.
 * Completions arrive through MainThreadQueue, which the tests drain themselves in Eventually, so
 * waiting on an operation in another way would not let it finish. CameraManager gets one test of
 * its own, on top of the same backend.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Texture2D.h"
#include "platform/camera/CameraBackendRegistry.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/v4l2/V4l2Backend.h"
#include "tests/platform/camera/v4l2/FakeV4l2Device.h"
#include "tests/support/TestScene.h"

namespace {

using Platform::CameraFacing;
using Platform::ExposureMode;
using Platform::V4l2Backend;
using Testing::FakeV4l2Device;

constexpr int kWidth = 16;
constexpr int kHeight = 8;

// A grey YUYV picture whose luma tells the frames apart.
std::vector<std::uint8_t> Frame(std::uint8_t luma) {
  // Two bytes a pixel, 256 in all: luma at even offsets, chroma at odd ones. Chroma 128 is
  // neutral, so red, green and blue come out equal and one channel is enough to recognise a frame.
  std::vector<std::uint8_t> bytes(kWidth * kHeight * 2);
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    bytes[i] = luma;
    bytes[i + 1] = 128;
  }
  return bytes;
}

// Runs the main thread's part (completions) until `done` holds; a broken capture fails the test
// after a generous bound instead of hanging it.
bool Eventually(const std::function<bool()>& done) {
  // Drains before asking, so a completion already queued counts at once. The 5000 rounds sleep at
  // least a millisecond each, which bounds a failing wait at five seconds or somewhat more.
  for (int i = 0; i < 5000; ++i) {
    Engine::MainThreadQueue::Drain();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

class V4l2BackendTest : public testing::Test {
 protected:
  V4l2BackendTest() {
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log);
    // Set before Create, because the backend reads the formats and rates from the device.
    device->SetModes({{V4L2_PIX_FMT_YUYV, kWidth, kHeight, {30, 15}}});
  }
  ~V4l2BackendTest() override {
    // The backend goes first, while the device and log it uses still exist; the drain then runs
    // completions it left in the queue, before the sinks are reset.
    backend.reset();
    Engine::MainThreadQueue::Drain();
    Engine::Log::ResetSinks();
  }

  void Create(std::vector<std::string> paths = {"/dev/video0"}) {
    Platform::V4l2BackendOptions options;
    // Short waits keep the test quick; nothing below depends on how long anything takes.
    options.timing.waitMilliseconds = 20;
    options.timing.reopenMilliseconds = 5;
    options.timing.sampleEveryFrames = 1;
    // The opener hands out the same fake for a path each time, so a reopened node is the very
    // object the test unplugged. The lister captures its own copy of paths, as the parameter is
    // gone once Create returns.
    backend = std::make_unique<V4l2Backend>(
        paths,
        [this](const std::string& path) -> std::shared_ptr<Platform::V4l2Device> {
          return path == "/dev/video1" ? metadataNode : device;
        },
        [paths] { return paths; }, options);
  }

  // Starts camera 0 with one frame.
  void Start() {
    // Pushes a frame before waiting for the operation. A failed ASSERT here leaves just this
    // helper, and the calling test runs on.
    const Engine::AsyncOp<> op = backend->Start(0);
    ASSERT_TRUE(Push(120));
    ASSERT_TRUE(Eventually([&] { return op.IsDone(); }));
    ASSERT_TRUE(op.Succeeded());
  }

  // Puts one frame into the stream once it has a free buffer.
  bool Push(std::uint8_t luma) {
    // PushFrame returns false while no buffer is queued, so this retries until the stream has one
    // and stops at the first success, which puts exactly one frame in.
    return Eventually([&] { return device->PushFrame(Frame(luma)); });
  }

  // Pushes one frame and waits for it in the exchange.
  const Platform::CameraFrame* NextFrame(std::uint8_t luma) {
    if (!Push(luma)) return nullptr;
    const Platform::CameraFrame* frame = nullptr;
    // An earlier frame may still be in the exchange, so frames are passed over until one has the
    // right red. This needs luma values that differ clearly: 120 from Start gives red 121, while
    // 100 gives 97.
    Eventually([&] {
      frame = backend->Frames().TakeNewest();
      return frame && std::abs(frame->rgba[0] - Red(luma)) <= 2;
    });
    return frame;
  }

  // Stretches studio range 16 to 235 onto 0 to 255 in whole numbers. Luma 180 gives 164 × 255 /
  // 219, so 190; the division cuts off the fraction, and callers allow a difference of 2.
  static int Red(std::uint8_t luma) { return (luma - 16) * 255 / 219; }

  int LinesWith(Engine::LogLevel level, const std::string& text) const {
    int count = 0;
    // Adds one for a line that contains the text, however often it occurs in that line.
    for (const std::string& line : log->Lines(level)) count += line.find(text) != std::string::npos;
    return count;
  }
  int WarningsWith(const std::string& text) const { return LinesWith(Engine::LogLevel::Warning, text); }

  std::shared_ptr<Engine::CaptureLogSink> log = std::make_shared<Engine::CaptureLogSink>();
  std::shared_ptr<FakeV4l2Device> device = FakeV4l2Device::Webcam();
  std::shared_ptr<FakeV4l2Device> metadataNode = FakeV4l2Device::Webcam();
  std::unique_ptr<V4l2Backend> backend;
};

TEST_F(V4l2BackendTest, KeepsCaptureNodesOnly) {
  // Has to come before Create, since the device list is checked right after construction.
  metadataNode->SetCaptureNode(false);
  Create({"/dev/video0", "/dev/video1"});
  ASSERT_EQ(backend->DeviceCount(), 1);
  EXPECT_EQ(backend->Device(0).Facing(), CameraFacing::User);
  EXPECT_EQ(backend->Device(0).Name(), "Fake Webcam (/dev/video0)");
  EXPECT_EQ(backend->Describe(), "v4l2 /dev/video0");
}

TEST_F(V4l2BackendTest, StreamsConvertedFramesWithTheirExposure) {
  Create();
  Start();
  const Platform::CameraFrame* frame = NextFrame(180);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->image.width, kWidth);
  EXPECT_EQ(frame->image.height, kHeight);
  ASSERT_EQ(frame->rgba.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  EXPECT_NEAR(frame->rgba[0], Red(180), 2);
  EXPECT_EQ(frame->rgba[3], 255);
  // The fake's exposure time of 250 counts units of 100 µs, so 0.025 s, and its gain of 0 is the
  // low end of the scale, ISO 100.
  EXPECT_FLOAT_EQ(frame->image.exposureDuration.value_or(-1), 0.025f);
  EXPECT_FLOAT_EQ(frame->image.iso.value_or(-1), 100.0f);

  const Engine::AsyncOp<> stop = backend->Stop();
  ASSERT_TRUE(Eventually([&] { return stop.IsDone(); }));
  EXPECT_FALSE(device->IsOpen());
  // One frame from Start and one from NextFrame.
  EXPECT_EQ(LinesWith(Engine::LogLevel::Info, "Fake Webcam (/dev/video0) stopped after 2 frames"), 1);
}

TEST_F(V4l2BackendTest, NewestFrameWinsAndTheRestCountAsDropped) {
  Create();
  Start();
  ASSERT_NE(NextFrame(100), nullptr);
  // With four buffers queued, the three direct PushFrame calls below find one each without
  // retrying. NextFrame has already taken the older picture, so the next one out of the exchange
  // must come from these three.
  ASSERT_TRUE(Eventually([&] { return device->QueuedBuffers() == 4; }));
  device->SetGate(true);  // the capture is busy while three frames arrive
  ASSERT_TRUE(device->PushFrame(Frame(60)));
  ASSERT_TRUE(device->PushFrame(Frame(90)));
  ASSERT_TRUE(device->PushFrame(Frame(200)));
  device->SetGate(false);
  const Platform::CameraFrame* frame = nullptr;
  ASSERT_TRUE(Eventually([&] { return (frame = backend->Frames().TakeNewest()) != nullptr; }));
  EXPECT_NEAR(frame->rgba[0], Red(200), 2) << "the newest of the three is shown";

  const Engine::AsyncOp<> stop = backend->Stop();
  ASSERT_TRUE(Eventually([&] { return stop.IsDone(); }));
  EXPECT_EQ(LinesWith(Engine::LogLevel::Info, "(2 behind a newer one at the driver"), 1)
      << "the two older ones were never converted";
}

TEST_F(V4l2BackendTest, DeviceThatVanishesIsReportedOnceAndReopenedWhenBack) {
  Create();
  Start();
  ASSERT_NE(NextFrame(100), nullptr);

  device->Vanish();
  std::optional<std::string> lost;
  ASSERT_TRUE(Eventually([&] { return (lost = backend->Frames().TakeLost()).has_value(); }));
  EXPECT_NE(lost->find("has gone"), std::string::npos);

  // The capture no longer waits on the dead node; only the low-rate look for it goes on.
  const int attempts = device->OpenAttempts();
  // Both counters are read after the loss was reported. Three more attempts to open then prove
  // that time has passed in which waits or dequeues would have shown.
  const int streamCalls = device->StreamCalls();
  ASSERT_TRUE(Eventually([&] { return device->OpenAttempts() >= attempts + 3; }));
  EXPECT_EQ(device->StreamCalls(), streamCalls);
  EXPECT_FALSE(backend->Frames().TakeLost().has_value()) << "reported once";

  // Settings made while it is gone reach it when it is back (it returns with its defaults).
  Platform::V4l2CameraDevice& camera = backend->Device(0);
  camera.SetExposureMode(ExposureMode::Manual);
  camera.SetExposureDurationAndIso(0.01f, 100.0f);
  device->Return();
  ASSERT_TRUE(Eventually([&] { return device->Streaming(); }));
  const Platform::CameraFrame* frame = NextFrame(150);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->image.frameIndex, 0) << "a new stream";
  EXPECT_EQ(device->Held(V4L2_CID_EXPOSURE_AUTO), V4L2_EXPOSURE_MANUAL);
  // 0.01 s is 100 units of 100 µs. The unplugged device came back with its defaults, so this value
  // can come only from the settings made while it was gone.
  EXPECT_EQ(device->Held(V4L2_CID_EXPOSURE_ABSOLUTE), 100);
  EXPECT_EQ(WarningsWith("has gone"), 1);
  EXPECT_TRUE(log->Contains("[Camera] Fake Webcam (/dev/video0) is back at /dev/video0"));
}

// Unplugged and plugged in again while the app runs: reported once, and the picture comes back
// without the app doing anything.
TEST_F(V4l2BackendTest, TheCameraManagerShowsTheCameraAgainWhenItIsBack) {
  Create();
  Testing::TestScene scene;
  auto& manager = scene.Create("Camera").AddComponent<Platform::CameraManager>();
  // Leaves the fixture's backend null; from here on the manager is the way to reach it, and the
  // reset in the fixture's destructor does nothing.
  manager.SetBackend(std::move(backend));
  int lost = 0;
  manager.OnDeviceLost().Add([&](const std::string&) { ++lost; });
  // The manager takes in frames and losses as the scene steps, so waiting with plain Eventually
  // would not move it on.
  const auto stepUntil = [&](const std::function<bool()>& done) {
    return Eventually([&] {
      scene.Step();
      return done();
    });
  };
  const Engine::AsyncOp<> start = manager.StartRunning();
  ASSERT_TRUE(Push(120));
  ASSERT_TRUE(stepUntil([&] { return start.IsDone() && manager.CurrentImage().frameIndex >= 0; }));

  device->Vanish();
  ASSERT_TRUE(stepUntil([&] { return lost == 1; }));
  EXPECT_TRUE(manager.IsRunning());
  device->Return();
  ASSERT_TRUE(stepUntil([&] { return device->Streaming(); }));
  // Luma 60 gives red 51, against 121 for the first frame, so the texture check below cannot pass
  // on the old picture.
  ASSERT_TRUE(Push(60));
  const auto back = [&] {
    for (const std::string& line : scene.Log().Lines(Engine::LogLevel::Info)) {
      if (line.rfind("[CameraManager] The camera is back", 0) == 0) return true;
    }
    return false;
  };
  ASSERT_TRUE(stepUntil(back));
  EXPECT_EQ(lost, 1);
  EXPECT_EQ(scene.Log().Lines(Engine::LogLevel::Error).size(), 1u);
  EXPECT_LE(std::abs(manager.CameraTexture()->Rgba()[0] - Red(60)), 2);
}

TEST_F(V4l2BackendTest, StartFailsWhileTheDeviceIsGone) {
  Create();
  // Vanishes after Create, so camera 0 is known and it is opening it that fails.
  device->Vanish();
  const Engine::AsyncOp<> op = backend->Start(0);
  ASSERT_TRUE(Eventually([&] { return op.IsDone(); }));
  EXPECT_FALSE(op.Succeeded());
  EXPECT_EQ(WarningsWith("could not start"), 1);
}

TEST_F(V4l2BackendTest, FrameRateChangeRestartsTheStream) {
  Create();
  EXPECT_EQ(backend->Device(0).DefaultFrameRate(), 30);
  EXPECT_EQ(backend->Device(0).SupportedFrameRates(), (std::vector<int>{15, 30}));
  Start();
  // The driver refuses a new rate while streaming, as USB webcams do.
  backend->Device(0).SetFrameRate(14);
  // 14 is not offered; of 15 and 30 the setting lands on 15.
  EXPECT_EQ(backend->Device(0).FrameRate(), 15);
  Platform::V4l2Interval interval;
  // A failing query during the restart counts as not yet; the interval 1/15 s shows that the new
  // rate has reached the device.
  ASSERT_TRUE(
      Eventually([&] { return device->GetFrameInterval(interval) == 0 && interval.denominator == 15; }));
  ASSERT_NE(NextFrame(90), nullptr) << "frames flow again after the restart";
}

TEST(V4l2BackendRegistration, RegisteredUnderItsScheme) {
  // The test registers nothing itself, so the scheme must already be in the registry before it
  // runs.
  EXPECT_TRUE(Platform::CameraBackendRegistry::IsRegistered("v4l2"));
}

}  // namespace
