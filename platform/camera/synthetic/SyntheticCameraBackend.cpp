/*
 * Plays the part of a camera by rendering a synthetic room at the chosen frame rate. Start and
 * Stop leave a request under the mutex; Advance takes it on the producer side, finishes an opening
 * after its delay, and has Produce render and publish a due frame. The worker loop calls Advance
 * and sleeps until the next deadline, while stepped pacing calls it straight from Start, Stop and
 * Pump. The mutex guards the request, the quit flag, the room light and the last shot; the stream
 * state belongs to the producer alone.
 */
#include "platform/camera/synthetic/SyntheticCameraBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/core/Time.h"

namespace Platform {

namespace {

// Leaves std::min unchanged when nothing is scheduled, and tells RunWorker to wait without a
// deadline, since infinity cannot be converted to a clock time.
constexpr double kNever = std::numeric_limits<double>::infinity();

std::exception_ptr Fault(const char* reason) {
  return std::make_exception_ptr(std::runtime_error(reason));
}

}  // namespace

SyntheticCameraBackend::SyntheticCameraBackend(SyntheticCameraOptions options, CameraPacing pacing)
    : options_(std::move(options)),
      pacing_(pacing),
      scene_(options_.width, options_.height, options_.seed, options_.look) {
  devices_[0] =
      std::make_unique<SyntheticCameraDevice>("Synthetic back camera", CameraFacing::World, options_);
  devices_[1] =
      std::make_unique<SyntheticCameraDevice>("Synthetic front camera", CameraFacing::User, options_);
  // The thread starts last because it uses the devices built above.
  if (pacing_ == CameraPacing::Live) worker_ = std::thread([this] { RunWorker(); });
}

SyntheticCameraBackend::~SyntheticCameraBackend() {
  {
    // Setting the flag under the mutex keeps the worker from missing it between testing its wait
    // condition and falling asleep.
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

std::string SyntheticCameraBackend::Describe() const {
  return "synthetic " + std::to_string(scene_.Width()) + "x" + std::to_string(scene_.Height()) + " at " +
         std::to_string(devices_[0]->DefaultFrameRate()) + " fps";
}

SyntheticCameraDevice& SyntheticCameraBackend::Device(int index) {
  return *devices_[static_cast<std::size_t>(std::clamp(index, 0, DeviceCount() - 1))];
}

Engine::AsyncOp<> SyntheticCameraBackend::Start(int index) {
  Engine::AsyncOp<> op;
  {
    std::lock_guard lock(mutex_);
    request_.changed = true;
    request_.device = std::clamp(index, 0, DeviceCount() - 1);
    request_.start = op;
  }
  wake_.notify_all();
  // The lock is already released here, as Advance locks the same mutex.
  if (pacing_ == CameraPacing::Stepped) Advance(Now());
  return op;
}

Engine::AsyncOp<> SyntheticCameraBackend::Stop() {
  Engine::AsyncOp<> op;
  {
    std::lock_guard lock(mutex_);
    request_.changed = true;
    request_.device = -1;
    request_.start.reset();
    // Stops gather in a list, so several made before the producer looks all complete, even when a
    // later Start joins the same request.
    request_.stops.push_back(op);
  }
  wake_.notify_all();
  if (pacing_ == CameraPacing::Stepped) Advance(Now());
  return op;
}

void SyntheticCameraBackend::Pump() {
  if (pacing_ == CameraPacing::Stepped) Advance(Now());
}

SyntheticShot SyntheticCameraBackend::LastShot() const {
  std::lock_guard lock(mutex_);
  return lastShot_;
}

void SyntheticCameraBackend::SetRoomLight(float level, Engine::Color tint) {
  std::lock_guard lock(mutex_);
  roomLight_ = std::max(level, 0.0f);
  roomTint_ = {std::max(tint.r, 0.0f), std::max(tint.g, 0.0f), std::max(tint.b, 0.0f)};
}

double SyntheticCameraBackend::Now() const {
  if (pacing_ == CameraPacing::Stepped) return Engine::Time::UnscaledSinceStartAsDouble();
  // RunWorker turns these seconds back into a steady_clock time, so both must count from that
  // clock's epoch.
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SyntheticCameraBackend::Advance(double now) {
  Request request;
  {
    std::lock_guard lock(mutex_);
    if (request_.changed) request = std::exchange(request_, Request{});
  }
  if (request.changed) {
    // Whatever ran ends here; a switch to another camera opens it afresh.
    streaming_ = -1;
    frames_.Clear();
    for (const auto& stop : request.stops) stop.Complete();
    // A Stop carries no start, so opening_ becomes empty and the two values below go unused.
    opening_ = request.start;
    openingDevice_ = request.device;
    openDoneAt_ = now + options_.startDelaySeconds;
  }

  if (opening_ && now >= openDoneAt_ - Engine::kTimeTolerance) {
    const Engine::AsyncOp<> op = *opening_;
    opening_.reset();
    if (vanished_) {
      op.Fail(Fault("the synthetic camera is disconnected"));
    } else if (options_.failStart) {
      op.Fail(Fault("the synthetic camera failed to start"));
    } else {
      streaming_ = openingDevice_;
      streamStartedAt_ = now;
      nextFrameAt_ = now + 1.0 / devices_[static_cast<std::size_t>(streaming_)]->FrameRate();
      frames_.Clear();
      op.Complete();
    }
    openingDevice_ = -1;
  }

  if (streaming_ < 0) return;
  // The loss is tested before the frame deadline, so no frame is made in the call that reports it.
  if (options_.failAfterSeconds &&
      now - streamStartedAt_ >= *options_.failAfterSeconds - Engine::kTimeTolerance) {
    vanished_ = true;
    streaming_ = -1;
    frames_.ReportLost("the synthetic camera was disconnected");
    return;
  }
  if (now < nextFrameAt_ - Engine::kTimeTolerance) return;
  // Only the newest due frame is made; the scene moves on as if the others had been.
  const double interval = 1.0 / devices_[static_cast<std::size_t>(streaming_)]->FrameRate();
  // At 30 fps, with the next frame due at 1.00 and now at 1.08, floor(2.4) + 1 gives 3 due frames:
  // two only move the counters, the third is rendered, and the next falls due at 1.10.
  const auto due =
      static_cast<std::int64_t>(std::floor((now - nextFrameAt_ + Engine::kTimeTolerance) / interval)) + 1;
  frameIndex_ += due - 1;
  sceneSeconds_ += static_cast<double>(due - 1) * interval;
  nextFrameAt_ += static_cast<double>(due) * interval;
  Produce(streaming_);
  frameIndex_ += 1;
  sceneSeconds_ += interval;
}

void SyntheticCameraBackend::Produce(int device) {
  SyntheticCameraDevice& camera = *devices_[static_cast<std::size_t>(device)];
  SyntheticShot shot = camera.Shot();
  shot.frameIndex = frameIndex_;
  shot.sceneSeconds = sceneSeconds_;
  {
    std::lock_guard lock(mutex_);
    shot.roomLight = roomLight_;
    shot.roomTint = roomTint_;
    lastShot_ = shot;
  }
  CameraFrame& frame = frames_.BeginWrite();
  const SyntheticMeter meter = scene_.Render(shot, frame);
  frame.image.timestamp = sceneSeconds_;
  frame.image.exposureDuration = shot.exposureDuration;
  frame.image.iso = shot.iso;
  frames_.Publish();
  // Metering follows rendering, so it shapes the exposure of the next frame, not of this one.
  camera.Meter(meter);
}

double SyntheticCameraBackend::NextDeadline() const {
  double deadline = kNever;
  if (opening_) deadline = std::min(deadline, openDoneAt_);
  if (streaming_ >= 0) {
    deadline = std::min(deadline, nextFrameAt_);
    if (options_.failAfterSeconds)
      deadline = std::min(deadline, streamStartedAt_ + *options_.failAfterSeconds);
  }
  return deadline;
}

void SyntheticCameraBackend::RunWorker() {
  std::unique_lock lock(mutex_);
  while (!quit_) {
    // Advance takes the mutex itself, and Start or Stop must be able to post a request meanwhile.
    lock.unlock();
    Advance(Now());
    lock.lock();
    // A request that arrived during Advance is handled before any wait.
    if (quit_ || request_.changed) continue;
    const auto woken = [&] { return quit_ || request_.changed; };
    const double deadline = NextDeadline();
    if (deadline == kNever) {
      wake_.wait(lock, woken);
    } else {
      const auto at = std::chrono::steady_clock::time_point(
          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(deadline)));
      wake_.wait_until(lock, at, woken);
    }
  }
}

}  // namespace Platform
