/*
 * Opens one of a backend's cameras, follows requests to switch it or change its rate, and copies
 * its newest frame into a texture for listeners. StartRunning finds a backend and a device and
 * leaves the opening to BeginStart; from then on OnUpdate pumps the backend, handles a loss and
 * takes a frame. Starts, switches and stops raise generation_, and a completion that carries an
 * older number is ignored. pendingStart_ is the operation the app waits on and can outlast a stop,
 * while startInFlight_ says whether an opening is under way now.
 */
#include "platform/camera/CameraManager.h"

#include <stdexcept>

#include "engine/core/FaultMessage.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace Platform {

namespace {

Engine::AsyncOp<> Completed() {
  Engine::AsyncOp<> op;
  op.Complete();
  return op;
}

// Prefer and Require count alike here; they differ only in PickDevice's fallback. RequireWorld
// gives user = false, so a User camera does not match and one of another facing does.
bool Wants(FacingRequest request, CameraFacing facing) {
  const bool user = request == FacingRequest::PreferUser || request == FacingRequest::RequireUser;
  return (facing == CameraFacing::User) == user;
}

}  // namespace

CameraManager::CameraManager() = default;

// The backend's worker ends before the texture and the frames it fills go away.
CameraManager::~CameraManager() {
  backend_.reset();
}

// A backend that already exists is kept; the selection is used when EnsureBackend next has to
// create one.
void CameraManager::SetSource(CameraSelection selection) {
  source_ = std::move(selection);
}

void CameraManager::SetBackend(std::unique_ptr<CameraBackend> backend) {
  // active_ points at a device the backend owns, and an unresolved start reads backend_ when it
  // completes, so the backend must stay in place for both.
  if (running_ || pendingStart_) {
    Engine::Log::Warning("[CameraManager] The camera source cannot change while the camera runs");
    return;
  }
  backend_ = std::move(backend);
}

bool CameraManager::EnsureBackend() {
  // A failed creation leaves backend_ null, so the next start tries again.
  if (!backend_) backend_ = source_.CreateBackend(pacing_);
  return backend_ && backend_->DeviceCount() > 0;
}

// The first camera in device order that matches wins. With only a World camera, PreferUser falls
// back to index 0 and RequireUser gives -1. Needs a backend with at least one device.
int CameraManager::PickDevice() const {
  const int count = backend_->DeviceCount();
  for (int i = 0; i < count; ++i) {
    if (Wants(facing_, backend_->Device(i).Facing())) return i;
  }
  const bool required = facing_ == FacingRequest::RequireUser || facing_ == FacingRequest::RequireWorld;
  return required ? -1 : 0;
}

Engine::AsyncOp<> CameraManager::StartRunning() {
  if (running_) return Completed();
  // A repeated call during the opening shares the operation already handed out.
  if (startInFlight_) return *pendingStart_;
  const auto refuse = [&](const std::string& reason) {
    Engine::Log::Warning("[CameraManager] Camera start failed: " + reason);
    // A start left over from a stop fails through its own operation, so whoever still waits on it
    // hears the reason. It is reset before Fail so that a handler which starts again finds none
    // pending.
    const Engine::AsyncOp<> op = pendingStart_.value_or(Engine::AsyncOp<>());
    pendingStart_.reset();
    op.Fail(std::make_exception_ptr(std::runtime_error(reason)));
    return op;
  };
  if (!EnsureBackend()) return refuse("there is no camera");
  const int device = PickDevice();
  if (device < 0) return refuse("no camera faces the way " + std::string(EnumName(facing_)) + " asks");
  return BeginStart(device);
}

Engine::AsyncOp<> CameraManager::BeginStart(int device) {
  const std::uint64_t generation = ++generation_;
  startInFlight_ = true;
  // Set before the camera opens, so the stream begins at the requested rate.
  ApplyFrameRate(backend_->Device(device));
  const Engine::AsyncOp<> op = backend_->Start(device);
  // The app's first start is the backend's operation itself, so it completes in the same frame as the
  // camera begins; one that a stop interrupted is carried on by this one, a frame later.
  std::optional<Engine::AsyncOp<>> carried = pendingStart_;
  // `carried` was copied before this line, so on a first start it is empty and the handler below
  // leaves completing to the backend's own operation.
  if (!pendingStart_) pendingStart_ = op;
  op.Then(
      [self = Engine::Ref<CameraManager>(this), generation, device, carried](const Engine::AsyncOp<>& done) {
        CameraManager* manager = self.Get();
        // If a start takes generation 1 and a stop raises it to 2, the late completion of 1 ends
        // here and leaves the newer state alone.
        if (!manager || manager->generation_ != generation) return;
        manager->startInFlight_ = false;
        manager->pendingStart_.reset();
        if (!done.Succeeded()) {
          Engine::Log::Warning("[CameraManager] Camera start failed: " + Engine::FaultMessage(done.Fault()));
          if (carried) carried->Fail(done.Fault());
          return;
        }
        // The running state is in place before the carried operation completes, so its handlers
        // already see an active camera.
        manager->running_ = true;
        manager->activeIndex_ = device;
        manager->active_ = &manager->backend_->Device(device);
        if (carried) carried->Complete();
      });
  return *pendingStart_;
}

Engine::AsyncOp<> CameraManager::StopRunning() {
  // Raised first, so completions still under way become stale. pendingStart_ is kept on purpose:
  // the backend abandons its interrupted start, and the next StartRunning resolves the app's
  // operation.
  ++generation_;
  waitingForReturn_ = false;
  startInFlight_ = false;
  running_ = false;
  active_ = nullptr;
  activeIndex_ = -1;
  if (!backend_) return Completed();
  return backend_->Stop();
}

void CameraManager::SetRequestedFacing(FacingRequest facing) {
  facing_ = facing;
  // With no camera running or opening, the wish is only stored, and PickDevice reads it at the
  // next start.
  if (!backend_ || (!running_ && !startInFlight_)) return;
  const int device = PickDevice();
  if (device < 0) {
    Engine::Log::Warning("[CameraManager] No camera faces the way " + std::string(EnumName(facing)) +
                         " asks; keeping the current one");
    return;
  }
  if (!running_) {
    BeginStart(device);  // the pending start opens the camera now asked for
    return;
  }
  // activeIndex_ changes as soon as a switch begins, so asking for the same facing twice starts
  // one switch.
  if (device == activeIndex_) return;
  const std::uint64_t generation = ++generation_;
  activeIndex_ = device;
  active_ = &backend_->Device(device);
  ApplyFrameRate(*active_);
  backend_->Start(device).Then(
      [self = Engine::Ref<CameraManager>(this), generation](const Engine::AsyncOp<>& done) {
        CameraManager* manager = self.Get();
        // Success needs nothing more, since the index and device were set before the switch began.
        if (!manager || manager->generation_ != generation || done.Succeeded()) return;
        // A camera that never opened sends no frames to wait for: the switch ends the running.
        const bool reported = manager->waitingForReturn_;
        // Clears waitingForReturn_, which is why it was copied first: a loss already announced is
        // not announced again.
        manager->StopRunning();
        if (!reported) manager->ReportLoss("switching cameras failed: " + Engine::FaultMessage(done.Fault()));
      });
}

void CameraManager::SetRequestedFrameRate(RequestedFrameRate rate) {
  frameRate_ = rate;
  // Without an active camera the rate waits for BeginStart, which applies it.
  if (active_) ApplyFrameRate(*active_);
}

void CameraManager::ApplyFrameRate(CameraDevice& device) const {
  switch (frameRate_) {
    case RequestedFrameRate::DeviceDefault:
      device.SetFrameRate(device.DefaultFrameRate());
      return;
    case RequestedFrameRate::Lowest: {
      const std::vector<int> rates = device.SupportedFrameRates();
      // Supported rates are ascending, so the first is the lowest.
      if (!rates.empty()) device.SetFrameRate(rates.front());
      return;
    }
    default:
      // The remaining enumerators hold the rate as their value: one of value 30 asks for 30, and
      // the device takes its nearest rate.
      device.SetFrameRate(static_cast<int>(frameRate_));
  }
}

std::uint64_t CameraManager::DroppedFrames() const {
  return backend_ ? backend_->Frames().Dropped() : 0;
}

void CameraManager::OnUpdate() {
  if (!backend_) return;
  // Pumped first, so a frame that a stepped backend makes now is shown in this same update.
  backend_->Pump();
  // Taken even while stopped, so an old loss does not wait for the next start.
  if (const auto lost = backend_->Frames().TakeLost()) {
    if (running_) HandleLoss(*lost);
  }
  // Tested again because a listener told of the loss may have stopped the camera.
  if (running_) TakeFrame();
}

void CameraManager::TakeFrame() {
  const CameraFrame* frame = backend_->Frames().TakeNewest();
  if (!frame) return;
  const CameraImage& image = frame->image;
  // Widened before multiplying, so the product is not computed in int; 1280 x 720 needs 3,686,400
  // bytes.
  const std::size_t bytes =
      static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || frame->rgba.size() != bytes) {
    Engine::Log::Warning("[CameraManager] Skipped a camera frame whose pixels do not match its size");
    frame_ = nullptr;  // the exchange took back the buffer it pointed into
    return;
  }
  if (!texture_ || texture_->Width() != image.width || texture_->Height() != image.height) {
    // Replaced only when the size changes; the old texture is destroyed then, so a pointer to it
    // must not be kept.
    texture_ = std::make_unique<Engine::Texture2D>(image.width, image.height);
  }
  texture_->SetRgba(frame->rgba);
  // The first usable frame ends the wait, and a later loss is reported anew.
  if (waitingForReturn_) {
    waitingForReturn_ = false;
    Engine::Log::Info("[CameraManager] The camera is back (" + backend_->Describe() + ")");
  }
  frame_ = frame;
  image_ = image;
  // Raised last, so listeners find texture, frame and record all of the same picture.
  onFrameReady_.Raise();
}

void CameraManager::HandleLoss(const std::string& reason) {
  if (waitingForReturn_) return;  // one loss, one report
  // running_ stays true, so OnUpdate goes on looking for frames. The flag is set before reporting,
  // so a listener that stops the camera leaves it cleared.
  waitingForReturn_ = true;
  ReportLoss(reason);
}

void CameraManager::ReportLoss(const std::string& reason) {
  Engine::Log::Error("[CameraManager] Lost the camera (" + backend_->Describe() + "): " + reason);
  onDeviceLost_.Raise(reason);
}

}  // namespace Platform
