#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/camera/CameraBackend.h"
#include "platform/camera/v4l2/V4l2CameraDevice.h"
#include "platform/camera/v4l2/V4l2Capture.h"

namespace Platform {

struct V4l2BackendOptions {
  V4l2FrameSize targetSize = V4l2ModeChooser::kDefaultTarget;
  V4l2Capture::Timing timing;
};

// The webcam source, registered as "v4l2": "v4l2:/dev/videoN" streams that node, a plain "v4l2" every
// capture node that works (the first faces the user, the others the world, so switching the facing
// switches webcams). It is the automatic default when a webcam works. Frames are captured live on
// the source's own thread whatever pacing is asked for: a webcam keeps the wall clock. Main thread.
class V4l2Backend : public CameraBackend {
 public:
  // Probes the nodes (through devices that `factory` makes) and keeps those that capture in a format
  // it can convert; the others are logged and left out, so the source may end up with none.
  V4l2Backend(const std::vector<std::string>& paths, V4l2Capture::DeviceFactory factory,
              V4l2Capture::NodeLister lister, V4l2BackendOptions options = {});

  // The registry's factory and discovery on the system's nodes.
  static std::unique_ptr<CameraBackend> Create(const std::string& argument, CameraPacing pacing);
  static std::vector<std::string> Discover();
  // The /dev/videoN nodes in the order of their numbers.
  static std::vector<std::string> ListNodes();

  std::string Describe() const override;
  int DeviceCount() const override { return static_cast<int>(devices_.size()); }
  V4l2CameraDevice& Device(int index) override;
  Engine::AsyncOp<> Start(int index) override;
  Engine::AsyncOp<> Stop() override;
  FrameExchange& Frames() override { return frames_; }

 private:
  FrameExchange frames_;
  std::vector<std::unique_ptr<V4l2CameraDevice>> devices_;
  // Last, so its thread ends before the cameras and the exchange it uses go away.
  std::unique_ptr<V4l2Capture> capture_;
};

}  // namespace Platform
