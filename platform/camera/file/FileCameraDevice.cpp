/*
 * Holds the file's rate in an atomic, since a live stream's worker sets it while the main thread
 * may read it.
 */
#include "platform/camera/file/FileCameraDevice.h"

#include <algorithm>

namespace Platform {

FileCameraDevice::FileCameraDevice(std::string name) : name_(std::move(name)) {}

void FileCameraDevice::SetFileFrameRate(int framesPerSecond) {
  frameRate_ = std::max(framesPerSecond, 1);
}

}  // namespace Platform
