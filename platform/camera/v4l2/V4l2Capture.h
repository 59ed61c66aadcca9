#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "platform/camera/FrameExchange.h"
#include "platform/camera/v4l2/FrameConverter.h"
#include "platform/camera/v4l2/V4l2CameraDevice.h"
#include "platform/camera/v4l2/V4l2Device.h"

namespace Platform {

// The capture thread of a webcam source: streams one camera at a time through memory-mapped
// buffers, converts the newest filled buffer (older ones go straight back to the driver) into the
// frame exchange, and counts what it dropped, logging the counts when a stream ends. A device that
// vanishes is reported once through the exchange; the stream then ends and the node is looked for
// at a low rate until it is back, when streaming resumes with the camera's settings restored.
// Start and Stop are called on the main thread and complete there; the cameras and the exchange
// must outlive the capture.
class V4l2Capture {
 public:
  using DeviceFactory = std::function<std::shared_ptr<V4l2Device>(const std::string& path)>;
  using NodeLister = std::function<std::vector<std::string>()>;

  struct Timing {
    // The longest single wait for a frame; commands wake the wait early.
    int waitMilliseconds = 500;
    // How often a vanished device is looked for.
    int reopenMilliseconds = 1000;
    // A start fails when no picture came within this time.
    int startTimeoutMilliseconds = 5000;
    // Automatic exposure is read back every so many frames (each read is a round trip to the device).
    int sampleEveryFrames = 8;
    std::uint32_t buffers = 4;
  };

  V4l2Capture(FrameExchange& frames, DeviceFactory factory, NodeLister lister, Timing timing);
  ~V4l2Capture();
  V4l2Capture(const V4l2Capture&) = delete;
  V4l2Capture& operator=(const V4l2Capture&) = delete;

  // Opens `camera` (closing the one streaming) and completes once its first picture is in the
  // exchange; fails with the reason when it cannot open or delivers nothing.
  Engine::AsyncOp<> Start(V4l2CameraDevice& camera);
  // Closes the stream; completes once closed. A pending start is abandoned.
  Engine::AsyncOp<> Stop();
  // The streaming camera's wanted frame rate changed.
  void FrameRateChanged();

 private:
  enum class State { Idle, Streaming, AwaitingReturn };
  using Clock = std::chrono::steady_clock;

  struct Command {
    bool changed = false;
    V4l2CameraDevice* camera = nullptr;  // null: stop
    std::optional<Engine::AsyncOp<>> start;
    std::vector<Engine::AsyncOp<>> stops;
  };

  void Run();
  void Handle(Command command);
  // An empty text on success, else why the stream could not begin.
  std::string OpenStream(const std::string& path);
  void EndStream();
  void CaptureOnce();
  void Deliver(const V4l2Buffer& buffer);
  bool Requeue(std::uint32_t index);
  void StreamFailed(int error);
  void Lost(const std::string& reason);
  void LookForReturn();
  void ApplyFrameRate(bool streaming);
  void CheckStartTimeout();
  void WakeWorker();

  FrameExchange& frames_;
  const DeviceFactory factory_;
  const NodeLister lister_;
  const Timing timing_;

  std::mutex mutex_;
  std::condition_variable wake_;
  Command command_;
  bool rateChanged_ = false;
  bool quit_ = false;
  std::shared_ptr<V4l2Device> wakeable_;  // the node the worker may be waiting on

  // The worker's own state.
  State state_ = State::Idle;
  V4l2CameraDevice* camera_ = nullptr;
  std::shared_ptr<V4l2Device> device_;
  FrameLayout layout_;
  std::vector<std::span<const std::uint8_t>> buffers_;
  std::unique_ptr<FrameConverter> converter_;
  std::optional<Engine::AsyncOp<>> pendingStart_;
  Clock::time_point startedAt_;
  Clock::time_point nextLook_;
  int appliedRate_ = 0;
  int consecutiveErrors_ = 0;
  int framesSinceSample_ = 0;
  std::int64_t frameIndex_ = 0;
  std::uint64_t skipped_ = 0;
  std::uint64_t damaged_ = 0;
  std::uint64_t publishedAtStart_ = 0;
  std::uint64_t droppedAtStart_ = 0;

  std::thread worker_;
};

}  // namespace Platform
