/*
 * Plays a video or a picture folder as a camera, with one Produce step shared by both pacings.
 * Start ends the old stream, prepares a Playback and hands it either to a worker thread or to
 * stepped_, which Pump advances. A failure to open goes to the start operation, while a later one
 * goes through frames_ as a loss. EndStream joins the worker, so two streams never publish at
 * once.
 */
#include "platform/camera/file/FileCameraBackend.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"

namespace Platform {

namespace {

constexpr double kFolderFrameRate = 30.0;

std::exception_ptr FaultOf(const std::string& text) {
  return std::make_exception_ptr(std::runtime_error(text));
}

}  // namespace

FileCameraBackend::FileCameraBackend(std::filesystem::path path, CameraPacing pacing)
    : path_(std::move(path)), pacing_(pacing), device_("File " + path_.filename().string()) {}

FileCameraBackend::~FileCameraBackend() {
  EndStream();
}

std::unique_ptr<CameraBackend> FileCameraBackend::Create(const std::string& argument, CameraPacing pacing) {
  if (argument.empty()) {
    Engine::Log::Warning("[FileCamera] A file camera needs the path of a video or a picture folder");
    return nullptr;
  }
  return std::make_unique<FileCameraBackend>(argument, pacing);
}

std::string FileCameraBackend::Describe() const {
  return "file " + path_.string();
}

FileCameraDevice& FileCameraBackend::Device(int) {
  return device_;
}

Engine::AsyncOp<> FileCameraBackend::Start(int) {
  Engine::AsyncOp<> op;
  // The old stream has to end before Clear; otherwise its worker could still publish a stale frame
  // afterwards.
  EndStream();
  frames_.Clear();

  Playback playback;
  std::string reason;
  std::error_code failure;
  // The error_code overloads return false instead of throwing, so a path that cannot be examined
  // fails the start below.
  if (std::filesystem::is_directory(path_, failure)) {
    // Loaded here, whatever the pacing: the picture loader belongs to the main thread.
    playback.folder = FileImageFolder::Load(path_, &reason);
    if (!playback.folder) {
      op.Fail(FaultOf(Fault(reason)));
      return op;
    }
    playback.interval = 1.0 / kFolderFrameRate;
    device_.SetFileFrameRate(static_cast<int>(kFolderFrameRate));
  } else if (!std::filesystem::exists(path_, failure)) {
    op.Fail(FaultOf(Fault("it does not exist")));
    return op;
  }

  if (pacing_ == CameraPacing::Live) {
    {
      // EndStream left stopping_ true; without this reset the new worker would abandon its start.
      std::lock_guard lock(mutex_);
      stopping_ = false;
    }
    // A video is opened on the worker, so Start returns with op still pending and the worker
    // finishes it.
    worker_ = std::thread(
        [this, playback = std::move(playback), op]() mutable { RunWorker(std::move(playback), op); });
    return op;
  }
  if (!playback.folder && !OpenVideo(playback, &reason)) {
    op.Fail(FaultOf(Fault(reason)));
    return op;
  }
  // Nothing is published yet: the first stepped frame comes with the next Pump, whereas a live
  // start completes after its first frame.
  stepped_ = std::move(playback);
  op.Complete();
  return op;
}

Engine::AsyncOp<> FileCameraBackend::Stop() {
  Engine::AsyncOp<> op;
  EndStream();
  op.Complete();
  return op;
}

void FileCameraBackend::Pump() {
  if (!stepped_) return;
  std::string reason;
  if (!Produce(*stepped_, &reason)) {
    // Dropping the stream turns later Pumps into no-ops, so the loss is reported once.
    stepped_.reset();
    Lose(reason);
  }
}

bool FileCameraBackend::OpenVideo(Playback& playback, std::string* error) {
  playback.video = FileVideoReader::Open(path_, error);
  if (!playback.video) return false;
  const double rate = playback.video->FrameRate();
  playback.interval = 1.0 / rate;
  device_.SetFileFrameRate(static_cast<int>(std::lround(rate)));
  return true;
}

bool FileCameraBackend::Produce(Playback& playback, std::string* error) {
  CameraFrame& frame = frames_.BeginWrite();
  if (playback.folder) {
    playback.folder->Copy(playback.nextImage++, frame);
  } else if (!playback.video->Read(frame, error)) {
    return false;
  }
  frame.image.frameIndex = playback.frameIndex;
  // Counted from the index, not read from a clock: at 30 fps frame 45 is stamped 1.5 s, however
  // late it was made.
  frame.image.timestamp = static_cast<double>(playback.frameIndex) * playback.interval;
  // The buffer is reused, so values left from an older frame must not pass for this one's.
  frame.image.exposureDuration.reset();
  frame.image.iso.reset();
  ++playback.frameIndex;
  frames_.Publish();
  return true;
}

std::string FileCameraBackend::Fault(const std::string& reason) const {
  const std::string text = "The file camera cannot play " + path_.string() + ": " + reason;
  Engine::Log::Warning("[FileCamera] " + text);
  return text;
}

void FileCameraBackend::Lose(const std::string& reason) {
  frames_.ReportLost(Fault(reason));
}

void FileCameraBackend::EndStream() {
  stepped_.reset();
  {
    // Setting the flag under the lock keeps the worker from missing the wake-up between its check
    // and its sleep. The join then waits out a frame in progress.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void FileCameraBackend::RunWorker(Playback playback, Engine::AsyncOp<> start) {
  std::string reason;
  const bool opened = playback.folder || OpenVideo(playback, &reason);
  // Making one frame before completing lets a file that opens but yields nothing fail the start
  // instead of counting as lost.
  const bool produced = opened && Produce(playback, &reason);
  {
    // A stop during the opening abandons the start: it neither completes nor fails.
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (!produced) {
      start.Fail(FaultOf(Fault(reason)));
      return;
    }
    // Completed under the lock, so a stop falls either before this and abandons the start, or
    // after it.
    start.Complete();
  }

  using Clock = std::chrono::steady_clock;
  const auto interval =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(playback.interval));
  auto due = Clock::now() + interval;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      // True only when stopping; reaching the due time gives false and the next frame is made.
      if (wake_.wait_until(lock, due, [&] { return stopping_; })) return;
    }
    if (!Produce(playback, &reason)) {
      Lose(reason);
      return;
    }
    // After a stall (a slow disk, a paused process) the pace resumes rather than catching up.
    due = std::max(due + interval, Clock::now());
  }
}

}  // namespace Platform
