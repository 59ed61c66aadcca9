/*
 * Finds the webcams among the system's video nodes and hands the chosen one to a capture. The
 * constructor opens and probes each path, keeps the cameras that pass, and builds the capture only
 * afterwards, because it then gives its factory and lister away. Create and Discover both start
 * from ListNodes, but Discover keeps just the paths. Start and Stop pass straight to the capture,
 * whose frames go through the shared exchange.
 */
#include "platform/camera/v4l2/V4l2Backend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/camera/v4l2/SystemV4l2Device.h"
#include "platform/permissions/Permissions.h"

namespace Platform {
namespace {

std::shared_ptr<V4l2Device> MakeSystemDevice(const std::string&) {
  return std::make_shared<SystemV4l2Device>();
}

bool IsRefusal(int error) {
  return error == EACCES || error == EPERM;
}

// Nodes that are there but refused to this user, with none that opened, are the desktop's refused camera
// permission; a refused side node (metadata, infrared) beside a working camera is not.
void NoteRefusal(bool refused, bool anyOpened) {
  if (refused && !anyOpened) Permissions::ReportDeviceUnavailable("android.permission.CAMERA");
}

}  // namespace

V4l2Backend::V4l2Backend(const std::vector<std::string>& paths, V4l2Capture::DeviceFactory factory,
                         V4l2Capture::NodeLister lister, V4l2BackendOptions options) {
  bool refused = false;
  for (const std::string& path : paths) {
    std::shared_ptr<V4l2Device> device = factory(path);
    if (!device) continue;
    if (const int error = device->Open(path)) {
      Engine::Log::Warning("[Camera] Cannot open " + path + ": " + std::strerror(error));
      refused = refused || IsRefusal(error);
      continue;
    }
    // The facing depends on the cameras kept so far, not on the node's position: if /dev/video0 is
    // left out, /dev/video1 becomes the User camera.
    const CameraFacing facing = devices_.empty() ? CameraFacing::User : CameraFacing::World;
    std::string why;
    auto camera = V4l2CameraDevice::Probe(path, *device, facing, options.targetSize, &why);
    // This device serves only the probe. The capture receives the factory, not the device opened
    // here.
    device->Close();
    if (!camera) {
      Engine::Log::Info("[Camera] Leaving out " + path + ": " + why);
      continue;
    }
    devices_.push_back(std::move(camera));
  }
  NoteRefusal(refused, !devices_.empty());
  // The factory is moved from here, so this must stay below the loop that calls it.
  capture_ = std::make_unique<V4l2Capture>(frames_, std::move(factory), std::move(lister), options.timing);
  for (auto& camera : devices_) {
    // The listener needs the raw capture pointer, which does not exist until the line above.
    camera->SetFrameRateListener([capture = capture_.get()] { capture->FrameRateChanged(); });
  }
}

std::unique_ptr<CameraBackend> V4l2Backend::Create(const std::string& argument, CameraPacing) {
  const std::vector<std::string> paths = argument.empty() ? ListNodes() : std::vector<std::string>{argument};
  auto backend = std::make_unique<V4l2Backend>(paths, &MakeSystemDevice, &ListNodes);
  if (backend->DeviceCount() == 0) {
    Engine::Log::Warning("[Camera] No webcam to use at " +
                         (argument.empty() ? std::string("/dev/video*") : argument));
    return nullptr;
  }
  return backend;
}

std::vector<std::string> V4l2Backend::Discover() {
  std::vector<std::string> found;
  bool refused = false;
  for (const std::string& path : ListNodes()) {
    SystemV4l2Device device;
    if (const int error = device.Open(path)) {
      refused = refused || IsRefusal(error);
      continue;
    }
    // The camera is dropped at once, so its facing is a placeholder; only whether the probe gave
    // one counts.
    if (V4l2CameraDevice::Probe(path, device, CameraFacing::User, V4l2ModeChooser::kDefaultTarget)) {
      found.push_back(path);
    }
  }
  NoteRefusal(refused, !found.empty());
  return found;
}

std::vector<std::string> V4l2Backend::ListNodes() {
  std::vector<std::pair<int, std::string>> nodes;
  std::error_code error;
  // With an error code, a /dev that cannot be opened gives an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
    const std::string name = entry.path().filename().string();
    // Five characters is the bare word "video", which has no number to parse.
    if (!name.starts_with("video") || name.size() == 5) continue;
    const std::string digits = name.substr(5);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) continue;
    // The number comes first in the pair, so video2 sorts before video10, which sorting by name
    // would reverse.
    nodes.emplace_back(std::stoi(digits), entry.path().string());
  }
  std::sort(nodes.begin(), nodes.end());
  std::vector<std::string> paths;
  for (auto& node : nodes) paths.push_back(std::move(node.second));
  return paths;
}

std::string V4l2Backend::Describe() const {
  std::string text = "v4l2";
  for (const auto& camera : devices_) text += " " + camera->Path();
  return text;
}

V4l2CameraDevice& V4l2Backend::Device(int index) {
  // An index out of range picks the nearest camera, but the list must not be empty: the clamp
  // needs an upper bound of at least 0. Start checks that first.
  return *devices_.at(static_cast<std::size_t>(std::clamp(index, 0, DeviceCount() - 1)));
}

Engine::AsyncOp<> V4l2Backend::Start(int index) {
  if (devices_.empty()) {
    Engine::AsyncOp<> op;
    op.Fail(std::make_exception_ptr(std::runtime_error("there is no webcam")));
    return op;
  }
  return capture_->Start(Device(index));
}

Engine::AsyncOp<> V4l2Backend::Stop() {
  return capture_->Stop();
}

}  // namespace Platform
