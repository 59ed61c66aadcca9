/*
 * Runs one worker thread that opens a webcam, pulls filled buffers from the driver and publishes
 * converted pictures. Start, Stop and FrameRateChanged only leave a request under mutex_ and wake
 * the worker, which takes the requests in Run between rounds of capture. A start stays pending
 * from the opening of the stream until Deliver publishes the first picture, or fails through a
 * timeout or a lost device. Stream errors gather in StreamFailed, and Lost then decides between
 * giving up and searching for the device. The fields below the mutex-guarded ones in the class
 * belong to the worker and are used without a lock.
 */
#include "platform/camera/v4l2/V4l2Capture.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "engine/core/Log.h"

namespace Platform {
namespace {

// Errors in a row, other than a vanished device, after which a stream counts as broken; without a
// limit a node that reports errors at once would keep the thread spinning.
constexpr int kErrorLimit = 10;

std::exception_ptr Fault(const std::string& reason) {
  return std::make_exception_ptr(std::runtime_error(reason));
}

int RateOf(const V4l2Interval& interval) {
  return interval.numerator == 0
             ? 0
             : static_cast<int>(std::lround(static_cast<double>(interval.denominator) / interval.numerator));
}

// The first character sits in the lowest byte, so 0x56595559 reads "YUYV".
std::string FourCcText(std::uint32_t fourcc) {
  std::string text;
  for (int i = 0; i < 4; ++i) text += static_cast<char>((fourcc >> (8 * i)) & 0xff);
  return text;
}

}  // namespace

V4l2Capture::V4l2Capture(FrameExchange& frames, DeviceFactory factory, NodeLister lister, Timing timing)
    : frames_(frames), factory_(std::move(factory)), lister_(std::move(lister)), timing_(timing) {
  // Started last, when the members that Run uses have been initialised.
  worker_ = std::thread([this] { Run(); });
}

V4l2Capture::~V4l2Capture() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  WakeWorker();
  worker_.join();
}

// The worker can sleep in two places, in the device's wait or on wake_, so both are signalled.
// Callers set their request first and release mutex_, which is locked again here.
void V4l2Capture::WakeWorker() {
  {
    std::lock_guard lock(mutex_);
    if (wakeable_) wakeable_->Wake();
  }
  wake_.notify_all();
}

Engine::AsyncOp<> V4l2Capture::Start(V4l2CameraDevice& camera) {
  Engine::AsyncOp<> op;
  {
    std::lock_guard lock(mutex_);
    // Replaces a camera or start the worker has not taken yet, but leaves queued stops in place,
    // so they still complete.
    command_.changed = true;
    command_.camera = &camera;
    command_.start = op;
  }
  WakeWorker();
  return op;
}

Engine::AsyncOp<> V4l2Capture::Stop() {
  Engine::AsyncOp<> op;
  {
    std::lock_guard lock(mutex_);
    command_.changed = true;
    command_.camera = nullptr;
    command_.start.reset();
    // Stops are collected rather than overwritten, so two calls before the worker looks both
    // complete.
    command_.stops.push_back(op);
  }
  WakeWorker();
  return op;
}

void V4l2Capture::FrameRateChanged() {
  {
    std::lock_guard lock(mutex_);
    rateChanged_ = true;
  }
  WakeWorker();
}

void V4l2Capture::Run() {
  for (;;) {
    Command command;
    bool rateChanged = false;
    {
      std::unique_lock lock(mutex_);
      const auto due = [&] { return quit_ || command_.changed || rateChanged_; };
      // While streaming there is no wait here, since CaptureOnce blocks on the device instead.
      if (state_ == State::Idle) wake_.wait(lock, due);
      if (state_ == State::AwaitingReturn) wake_.wait_until(lock, nextLook_, due);
      if (quit_) break;
      // Taken out whole under the lock, so that opening or closing a device does not block the
      // main thread on mutex_.
      command = std::exchange(command_, {});
      rateChanged = std::exchange(rateChanged_, false);
    }
    if (command.changed) Handle(std::move(command));
    // A rate change outside a stream can be dropped, because OpenStream reads the wanted rate
    // itself. This call may also end the stream, so state_ is tested again below.
    if (rateChanged && state_ == State::Streaming) ApplyFrameRate(true);
    if (state_ == State::Streaming) {
      CaptureOnce();
    } else if (state_ == State::AwaitingReturn && Clock::now() >= nextLook_) {
      LookForReturn();
    }
  }
  if (state_ == State::Streaming) EndStream();
}

void V4l2Capture::Handle(Command command) {
  // A command ends the running stream even when it names the same camera. It also calls off a
  // search for a lost device.
  if (state_ == State::Streaming) EndStream();
  state_ = State::Idle;
  // A start that a newer command overtook neither completes nor fails.
  pendingStart_.reset();
  if (command.camera) {
    // Set before OpenStream, which takes the controls, mode and wanted rate from it.
    camera_ = command.camera;
    const std::string failure = OpenStream(camera_->Path());
    if (failure.empty()) {
      state_ = State::Streaming;
      pendingStart_ = command.start;
      // The timeout counts from here, so time spent opening the device is not part of it.
      startedAt_ = Clock::now();
    } else {
      Engine::Log::Warning("[Camera] " + camera_->Name() + " could not start: " + failure);
      if (command.start) command.start->Fail(Fault(failure));
    }
  }
  // Completed last, when the old stream is closed.
  for (const Engine::AsyncOp<>& stop : command.stops) stop.Complete();
}

// The order matters: format and rate are settled before buffers are requested, since drivers may
// refuse to change them afterwards, and the buffers are queued before the stream starts. A failing
// step goes through `fail`, which detaches the controls and closes the node, so the caller has
// nothing to undo.
std::string V4l2Capture::OpenStream(const std::string& path) {
  std::shared_ptr<V4l2Device> device = factory_(path);
  if (!device) return "no device for " + path;
  auto fail = [&](const std::string& step, int error) {
    camera_->Controls().Detach();
    device->Close();
    device_.reset();
    return step + ": " + std::strerror(error);
  };
  if (const int error = device->Open(path)) return fail("opening " + path, error);
  V4l2Capabilities identity;
  if (const int error = device->QueryCapabilities(identity)) return fail("asking what it is", error);
  if (!identity.capture) return fail("it no longer captures video", ENODEV);
  if (!camera_->Controls().Probed()) camera_->Controls().Probe(*device);

  const V4l2Mode& mode = camera_->Mode();
  V4l2Format format{mode.fourcc, mode.size.width, mode.size.height, 0, 0};
  if (const int error = device->SetFormat(format)) return fail("setting the format", error);
  if (!FrameConverter::Supports(format.fourcc))
    return fail("the driver chose " + FourCcText(format.fourcc), EINVAL);
  // Taken from the format after the call, because the driver may have put in another size or pixel
  // format than the one asked for.
  layout_ = {format.fourcc, format.width, format.height, format.bytesPerLine};
  device_ = device;
  // Forgets the last applied rate; otherwise a reopened device would be skipped as already having
  // it.
  appliedRate_ = 0;
  ApplyFrameRate(false);

  std::uint32_t count = timing_.buffers;
  if (const int error = device->RequestBuffers(count)) return fail("asking for buffers", error);
  // The driver may change the count. One buffer is held here during conversion, so a second is
  // needed for it to fill meanwhile.
  if (count < 2) return fail("the driver gave too few buffers", ENOMEM);
  buffers_.assign(count, {});
  for (std::uint32_t i = 0; i < count; ++i) {
    if (const int error = device->MapBuffer(i, buffers_[i])) return fail("mapping a buffer", error);
    if (const int error = device->QueueBuffer(i)) return fail("queueing a buffer", error);
  }
  // Settings go to the device before its first picture; one that came back has forgotten them.
  camera_->Controls().Attach(*device);
  if (const int error = device->StreamOn()) return fail("starting the stream", error);

  converter_ = std::make_unique<FrameConverter>();
  frames_.Clear();
  frameIndex_ = 0;
  skipped_ = 0;
  damaged_ = 0;
  consecutiveErrors_ = 0;
  // Starts at the limit, so the first picture already reads the exposure.
  framesSinceSample_ = timing_.sampleEveryFrames;
  publishedAtStart_ = frames_.Published();
  droppedAtStart_ = frames_.Dropped();
  std::lock_guard lock(mutex_);
  wakeable_ = device;
  // A command that came while the node was opening found nothing to wake.
  if (quit_ || command_.changed || rateChanged_) device->Wake();
  return {};
}

// Needs an open stream and leaves state_ to the caller. The node is withdrawn from WakeWorker
// first, so no other thread wakes it while it closes.
void V4l2Capture::EndStream() {
  {
    std::lock_guard lock(mutex_);
    wakeable_.reset();
  }
  camera_->Controls().Detach();
  device_->StreamOff();
  device_->Close();
  device_.reset();
  buffers_.clear();
  // The exchange counts on across streams, so the values noted at the start are subtracted: 500
  // then and 620 now make 120 frames.
  const std::uint64_t published = frames_.Published() - publishedAtStart_;
  const std::uint64_t replaced = frames_.Dropped() - droppedAtStart_;
  const std::uint64_t refused = converter_ ? converter_->RefusedFrames() : 0;
  Engine::Log::Info("[Camera] " + camera_->Name() + " stopped after " + std::to_string(published) +
                    " frames; " + std::to_string(skipped_ + replaced) + " dropped (" +
                    std::to_string(skipped_) + " behind a newer one at the driver, " +
                    std::to_string(replaced) + " replaced before the app took them), " +
                    std::to_string(damaged_ + refused) + " damaged");
}

void V4l2Capture::CaptureOnce() {
  const int waited = device_->WaitForFrame(timing_.waitMilliseconds);
  // An interrupted wait is no error; returning lets Run look at new commands.
  if (waited == EINTR) return;
  if (waited == ETIMEDOUT) return CheckStartTimeout();
  if (waited != 0) return StreamFailed(waited);

  // Newest wins: whatever the driver filled before it goes back unconverted.
  std::optional<V4l2Buffer> newest;
  // Empties the driver's queue until it reports EAGAIN. With buffers 2, 3 and 0 filled in that
  // order, 2 and 3 go back and count as skipped, and 0 is delivered.
  for (;;) {
    V4l2Buffer buffer;
    const int error = device_->DequeueBuffer(buffer);
    if (error == EAGAIN) break;
    if (error) return StreamFailed(error);
    // No mapped buffer has this index, so there is nothing to give back.
    if (buffer.index >= buffers_.size()) {
      ++damaged_;
      continue;
    }
    if (buffer.error || buffer.bytesUsed == 0) {
      ++damaged_;
      if (!Requeue(buffer.index)) return;
      continue;
    }
    if (newest) {
      ++skipped_;
      if (!Requeue(newest->index)) return;
    }
    newest = buffer;
  }
  if (newest) {
    // Converted before it is requeued, as the driver may overwrite a buffer once it has it again.
    Deliver(*newest);
    if (!Requeue(newest->index)) return;
  }
  // Needed here too: a device may keep sending pictures that the converter refuses, and the wait
  // then never times out.
  CheckStartTimeout();
}

// On false the stream may already have ended and device_ be null, so callers must return at once.
bool V4l2Capture::Requeue(std::uint32_t index) {
  const int error = device_->QueueBuffer(index);
  if (error) StreamFailed(error);
  return error == 0;
}

void V4l2Capture::Deliver(const V4l2Buffer& buffer) {
  const auto width = static_cast<std::size_t>(layout_.width);
  const auto height = static_cast<std::size_t>(layout_.height);
  CameraFrame& frame = frames_.BeginWrite();
  if (frame.rgba.size() != width * height * 4) frame.rgba.resize(width * height * 4);
  // The driver's byte count is capped at the mapped length, so the converter is not handed bytes
  // beyond the buffer.
  const std::span<const std::uint8_t> bytes =
      buffers_[buffer.index].first(std::min<std::size_t>(buffer.bytesUsed, buffers_[buffer.index].size()));
  // A refused picture is not published and does not reset the run of errors.
  if (!converter_->ToRgba(layout_, bytes, frame.rgba)) return;
  consecutiveErrors_ = 0;

  V4l2CameraControls& controls = camera_->Controls();
  if (++framesSinceSample_ >= timing_.sampleEveryFrames) {
    framesSinceSample_ = 0;
    controls.Sample();
  }
  frame.image.frameIndex = frameIndex_++;
  frame.image.timestamp = buffer.timestamp;
  frame.image.width = layout_.width;
  frame.image.height = layout_.height;
  frame.image.exposureDuration = controls.ExposureDuration();
  frame.image.iso = controls.Iso();
  frame.clothMask.clear();
  frame.personMask.clear();
  frames_.Publish();

  // Comes after Publish, so whoever waits for the start finds a picture in the exchange.
  if (pendingStart_) {
    Engine::Log::Info("[Camera] " + camera_->Name() + " streams " + FourCcText(layout_.pixelFormat) + " " +
                      std::to_string(layout_.width) + "x" + std::to_string(layout_.height) + " at " +
                      std::to_string(camera_->FrameRate()) + " fps");
    pendingStart_->Complete();
    pendingStart_.reset();
  }
}

// A vanished device can show up as another error, so the node is queried as well. Other errors
// only count until kErrorLimit in a row, and a converted picture sets the count back to zero. The
// stream may be gone on return.
void V4l2Capture::StreamFailed(int error) {
  V4l2Capabilities identity;
  if (error == ENODEV || device_->QueryCapabilities(identity) == ENODEV) {
    return Lost(std::strerror(ENODEV));
  }
  if (++consecutiveErrors_ >= kErrorLimit)
    Lost(std::string("it stopped delivering frames: ") + std::strerror(error));
}

void V4l2Capture::Lost(const std::string& reason) {
  const std::string what = camera_->Name() + " has gone: " + reason;
  frames_.ReportLost(what);
  EndStream();
  if (pendingStart_) {
    // Gone before its first picture: the start fails and nothing waits for the device.
    Engine::Log::Warning("[Camera] " + what);
    pendingStart_->Fail(Fault(what));
    pendingStart_.reset();
    state_ = State::Idle;
    return;
  }
  Engine::Log::Warning("[Camera] " + what + "; looking for it until it is back");
  state_ = State::AwaitingReturn;
  nextLook_ = Clock::now() + std::chrono::milliseconds(timing_.reopenMilliseconds);
}

void V4l2Capture::LookForReturn() {
  // Plugged in again, a webcam may come back under another node: the same card on the same port.
  std::vector<std::string> candidates{camera_->Path()};
  for (const std::string& path : lister_ ? lister_() : std::vector<std::string>{}) {
    if (path != camera_->Path()) candidates.push_back(path);
  }
  const V4l2Capabilities& wanted = camera_->Identity();
  for (const std::string& path : candidates) {
    std::shared_ptr<V4l2Device> probe = factory_(path);
    if (!probe || probe->Open(path) != 0) continue;
    V4l2Capabilities identity;
    // At the old path the card name is enough. At another path the bus must match too, or a second
    // webcam of the same model would be taken.
    const bool same = probe->QueryCapabilities(identity) == 0 && identity.capture &&
                      identity.card == wanted.card &&
                      (path == camera_->Path() || identity.busInfo == wanted.busInfo);
    // Closed before OpenStream, which opens the node again through its own device object.
    probe->Close();
    if (!same) continue;
    const std::string failure = OpenStream(path);
    if (failure.empty()) {
      Engine::Log::Info("[Camera] " + camera_->Name() + " is back at " + path);
      state_ = State::Streaming;
      return;
    }
    device_.reset();
  }
  // Counted from the end of the search, so slow probing still leaves a pause.
  nextLook_ = Clock::now() + std::chrono::milliseconds(timing_.reopenMilliseconds);
}

void V4l2Capture::ApplyFrameRate(bool streaming) {
  const int wanted = camera_->WantedFrameRate();
  if (wanted == appliedRate_) return;
  V4l2Interval interval{1, static_cast<std::uint32_t>(wanted)};
  int error = device_->SetFrameInterval(interval);
  if (error == EBUSY && streaming) {
    // Most drivers change the rate only between streams; the buffers stay mapped meanwhile.
    device_->StreamOff();
    // Set anew, since the refused call may have altered it.
    interval = {1, static_cast<std::uint32_t>(wanted)};
    error = device_->SetFrameInterval(interval);
    for (std::uint32_t i = 0; i < buffers_.size(); ++i) {
      if (!Requeue(i)) return;
    }
    if (const int restart = device_->StreamOn()) return StreamFailed(restart);
  }
  // Noted even after a refusal, so the same rate is not tried again during this stream.
  appliedRate_ = wanted;
  V4l2Interval held;
  // What the device reports comes first, then what the set call returned. If 30 was wanted and the
  // device says 1/25, FrameRate tells 25; with neither answer the held rate stays.
  if (device_->GetFrameInterval(held) == 0 && RateOf(held) > 0) {
    camera_->SetHeldFrameRate(RateOf(held));
  } else if (error == 0 && RateOf(interval) > 0) {
    camera_->SetHeldFrameRate(RateOf(interval));
  }
  // ENOTTY means the driver has no such call, which is not worth a warning.
  if (error && error != ENOTTY) {
    Engine::Log::Warning("[Camera] " + camera_->Name() + " kept its frame rate: " + std::strerror(error));
  }
}

// Runs after a wait or a round of capture, so a start can fail up to about one wait later than the
// limit. The camera then goes idle and is not searched for.
void V4l2Capture::CheckStartTimeout() {
  if (!pendingStart_ ||
      Clock::now() - startedAt_ < std::chrono::milliseconds(timing_.startTimeoutMilliseconds)) {
    return;
  }
  const std::string reason = "no picture within " + std::to_string(timing_.startTimeoutMilliseconds) + " ms";
  Engine::Log::Warning("[Camera] " + camera_->Name() + " could not start: " + reason);
  pendingStart_->Fail(Fault(reason));
  pendingStart_.reset();
  EndStream();
  state_ = State::Idle;
}

}  // namespace Platform
