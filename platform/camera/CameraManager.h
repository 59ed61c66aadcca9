#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/AsyncOp.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/CameraSelection.h"

namespace Engine {
class Texture2D;
}

namespace Platform {

// The scene's camera: runs one source's cameras and turns their frames into a texture and a frame
// notification. Main thread only. Each new frame is copied into CameraTexture() (an RGBA32 texture
// kept and updated in place; replaced only when the frame size changes) in this component's update,
// and OnFrameReady is raised once for it there. Starting and stopping complete later on the main
// thread. The app's own camera component stops and restarts the camera on pause, so this one does
// not. A lost device is logged once and reported by OnDeviceLost; the manager goes on running, the last
// picture stays, and frames resume when the source brings the device back (a webcam plugged in again).
class CameraManager : public Engine::Component {
 public:
  // Before the components that read the frame in the same update.
  static constexpr int ExecutionOrder = -200;

  CameraManager();
  ~CameraManager() override;

  // Settings, read at the first start: the source (automatic by default) or a ready backend, and how
  // frames are timed (stepped by default).
  void SetSource(CameraSelection selection);
  const CameraSelection& Source() const { return source_; }
  void SetBackend(std::unique_ptr<CameraBackend> backend);
  void SetPacing(CameraPacing pacing) { pacing_ = pacing; }
  CameraPacing Pacing() const { return pacing_; }

  // Opens the camera that the requested facing picks and begins its frames. Completes once frames
  // flow (the first one arrives in the frame that sees the completion), or fails with the reason (no
  // camera of a required facing, the device refusing; also logged as a warning). While running it
  // completes in the next frame; while a start is pending it returns that start. A start that a stop
  // interrupted (a pause during opening) stays pending and is carried on by the next start.
  Engine::AsyncOp<> StartRunning();
  // Ends the frames; completes once the camera is closed. The active device is gone from now on.
  Engine::AsyncOp<> StopRunning();
  bool IsRunning() const { return running_; }

  Engine::Event<>& OnFrameReady() { return onFrameReady_; }
  // The reason, raised once when the running device vanished. The device stays the active one: what
  // is set on it while it is gone applies when it is back.
  Engine::Event<const std::string&>& OnDeviceLost() { return onDeviceLost_; }

  // The latest frame's record; frameIndex -1 before the first frame.
  const CameraImage& CurrentImage() const { return image_; }
  // The latest frame with its pixels and masks; null before the first frame. Valid until the next
  // update of this component; the masks are empty for sources that do not know their scene.
  const CameraFrame* CurrentFrame() const { return frame_; }
  // Null before the first frame.
  Engine::Texture2D* CameraTexture() const { return texture_.get(); }

  // The running camera; null while not running.
  CameraDevice* ActiveDevice() const { return active_; }
  CameraBackend* Backend() const { return backend_.get(); }

  FacingRequest RequestedFacing() const { return facing_; }
  // While running, switches at once to the camera it picks (frames follow when it runs); a camera
  // that cannot be had (a required facing that the source lacks) is refused with a warning.
  void SetRequestedFacing(FacingRequest facing);
  RequestedFrameRate GetRequestedFrameRate() const { return frameRate_; }
  // Applied to the active device at once and at every start: the device's default rate, its lowest,
  // or the supported rate nearest to the one asked for.
  void SetRequestedFrameRate(RequestedFrameRate rate);

  // Frames the source produced that the app never saw, because a newer one replaced them.
  std::uint64_t DroppedFrames() const;

 protected:
  void OnUpdate() override;

 private:
  bool EnsureBackend();
  // The camera the requested facing picks, or -1.
  int PickDevice() const;
  void ApplyFrameRate(CameraDevice& device) const;
  Engine::AsyncOp<> BeginStart(int device);
  void TakeFrame();
  void HandleLoss(const std::string& reason);
  void ReportLoss(const std::string& reason);

  CameraSelection source_;
  CameraPacing pacing_ = CameraPacing::Stepped;
  std::unique_ptr<CameraBackend> backend_;
  FacingRequest facing_ = FacingRequest::PreferWorld;
  RequestedFrameRate frameRate_ = RequestedFrameRate::DeviceDefault;

  bool running_ = false;
  int activeIndex_ = -1;
  CameraDevice* active_ = nullptr;
  // The app's start: carried on across a stop until a camera runs.
  std::optional<Engine::AsyncOp<>> pendingStart_;
  bool startInFlight_ = false;
  bool waitingForReturn_ = false;  // lost while running; the next frame means it is back
  std::uint64_t generation_ = 0;   // bumped by every start, switch and stop: stale completions are ignored

  CameraImage image_;
  const CameraFrame* frame_ = nullptr;
  std::unique_ptr<Engine::Texture2D> texture_;
  Engine::Event<> onFrameReady_;
  Engine::Event<const std::string&> onDeviceLost_;
};

}  // namespace Platform
