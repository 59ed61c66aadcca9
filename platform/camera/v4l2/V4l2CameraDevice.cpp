/*
 * Turns an opened webcam node into a camera object and keeps its frame rate as two numbers under
 * one mutex: the rate wanted and the rate believed to be held. SetFrameRate snaps a request to the
 * mode's rates, stores it in both and calls the listener. The capture then reads the wanted rate,
 * tries it on the device and writes back the held one, which FrameRate reports.
 */
#include "platform/camera/v4l2/V4l2CameraDevice.h"

#include <cstring>

namespace Platform {
namespace {

// Webcams run at 30 by default; a higher rate costs light and processor time the app does not need.
constexpr int kDefaultRate = 30;

}  // namespace

// The rates are computed from mode_, so mode_ must stay declared before them in the class.
V4l2CameraDevice::V4l2CameraDevice(std::string path, V4l2Capabilities identity, V4l2Mode mode,
                                   CameraFacing facing)
    : path_(std::move(path)),
      identity_(std::move(identity)),
      mode_(std::move(mode)),
      facing_(facing),
      defaultRate_(V4l2ModeChooser::NearestRate(mode_, kDefaultRate)),
      wantedRate_(defaultRate_),
      heldRate_(defaultRate_) {}

std::unique_ptr<V4l2CameraDevice> V4l2CameraDevice::Probe(const std::string& path, V4l2Device& device,
                                                          CameraFacing facing, V4l2FrameSize target,
                                                          std::string* why) {
  auto fail = [&](std::string reason) {
    if (why) *why = std::move(reason);
    return nullptr;
  };
  V4l2Capabilities identity;
  if (const int error = device.QueryCapabilities(identity)) return fail(std::strerror(error));
  if (!identity.capture) return fail("it is no video capture node");
  const auto mode = V4l2ModeChooser::Choose(V4l2ModeChooser::List(device), target);
  if (!mode) return fail("it offers no YUYV, NV12 or MJPEG format");
  auto camera = std::make_unique<V4l2CameraDevice>(path, std::move(identity), *mode, facing);
  camera->controls_.Probe(device);
  return camera;
}

std::string V4l2CameraDevice::Name() const {
  return identity_.card.empty() ? path_ : identity_.card + " (" + path_ + ")";
}

int V4l2CameraDevice::FrameRate() const {
  std::lock_guard lock(mutex_);
  return heldRate_;
}

void V4l2CameraDevice::SetFrameRate(int framesPerSecond) {
  std::function<void()> listener;
  {
    std::lock_guard lock(mutex_);
    const int rate = V4l2ModeChooser::NearestRate(mode_, framesPerSecond);
    // Compared with the wanted rate, not the held one: if 60 was asked for and the driver held 30,
    // asking for 60 again does nothing.
    if (rate == wantedRate_) return;
    // Believed at once; the capture corrects it to what the driver takes.
    wantedRate_ = rate;
    heldRate_ = rate;
    listener = frameRateListener_;
  }
  // Called after the lock is released, because a listener that asks for a rate would otherwise
  // deadlock on mutex_.
  if (listener) listener();
}

int V4l2CameraDevice::WantedFrameRate() const {
  std::lock_guard lock(mutex_);
  return wantedRate_;
}

void V4l2CameraDevice::SetHeldFrameRate(int framesPerSecond) {
  std::lock_guard lock(mutex_);
  heldRate_ = framesPerSecond;
}

void V4l2CameraDevice::SetFrameRateListener(std::function<void()> listener) {
  std::lock_guard lock(mutex_);
  frameRateListener_ = std::move(listener);
}

}  // namespace Platform
