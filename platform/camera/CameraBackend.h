#pragma once

#include <string>

#include "engine/core/AsyncOp.h"
#include "platform/camera/CameraDevice.h"
#include "platform/camera/FrameExchange.h"

namespace Platform {

// One camera source (the synthetic scene, a V4L2 node, a video file) with its cameras. The camera
// manager drives it from the main thread; opening, capturing and closing happen on the backend's own
// worker thread (or, for a stepped backend, in Pump), frames arrive through Frames() and operations
// complete through AsyncOp on the main thread. The destructor stops the worker and closes the device.
class CameraBackend {
 public:
  virtual ~CameraBackend() = default;

  // A short name for log lines, such as "synthetic 1280x720 at 30 fps" or "v4l2 /dev/video0".
  virtual std::string Describe() const = 0;

  // The source's cameras, fixed for the backend's life and owned by it; at least one.
  virtual int DeviceCount() const = 0;
  virtual CameraDevice& Device(int index) = 0;

  // Opens camera `index` and begins its frames; completes once frames flow, or fails with the reason.
  // While another camera of this source runs, switches to `index`. Before new frames flow the backend
  // clears Frames(), so no frame of the previous stream arrives after the completion.
  virtual Engine::AsyncOp<> Start(int index) = 0;
  // Ends the frames and closes the camera; completes once closed. A start still pending is abandoned
  // (it neither completes nor fails). No frame is published after the completion.
  virtual Engine::AsyncOp<> Stop() = 0;

  // The hand-over the frames and a loss of the device arrive in.
  virtual FrameExchange& Frames() = 0;

  // Called once per engine frame on the main thread, before the newest frame is taken: a stepped
  // backend advances and produces frames here; a live one has nothing to do.
  virtual void Pump() {}
};

}  // namespace Platform
