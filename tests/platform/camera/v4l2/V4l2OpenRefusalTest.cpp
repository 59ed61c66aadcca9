/*
 * Checks which failures to open a camera node count as the user refusing the camera permission. A
 * fake device returns a fixed error from Open and reaches V4l2Backend through an injected factory,
 * next to an injected list of paths. The permission is read after DeviceCount. It is static state,
 * so each test resets it before and after.
 */
#include <gtest/gtest.h>
#include <linux/videodev2.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "platform/camera/v4l2/V4l2Backend.h"
#include "platform/permissions/Permissions.h"
#include "tests/platform/camera/v4l2/FakeV4l2Device.h"

namespace {

using Platform::Permissions;

const char* const kCamera = "android.permission.CAMERA";

// A node that is listed but will not open, for the reason given.
class RefusingDevice : public Testing::FakeV4l2Device {
 public:
  explicit RefusingDevice(int error) : error_(error) {}
  // Zero means success to the callers of Open, so the stored error has to be a non-zero errno
  // value.
  int Open(const std::string&) override { return error_; }

 private:
  int error_;
};

TEST(V4l2OpenRefusalTest, ANodeRefusedToTheUserCountsAsARefusedCameraPermission) {
  struct Case {
    int error;
    bool refused;
  };
  // EACCES and EPERM mean that access was denied. A missing, busy or vanished node says nothing
  // about the user's consent, so the permission must still read as granted.
  for (const Case& c : {Case{EACCES, true}, Case{EPERM, true}, Case{ENOENT, false}, Case{EBUSY, false},
                        Case{ENODEV, false}}) {
    SCOPED_TRACE(std::strerror(c.error));
    Permissions::Reset();
    auto log = std::make_shared<Engine::CaptureLogSink>();
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log);
    const std::vector<std::string> paths{"/dev/video0"};
    // The factory holds c by reference, which works because the backend is destroyed at the end of
    // each iteration, before c.
    Platform::V4l2Backend backend(
        paths, [&c](const std::string&) { return std::make_shared<RefusingDevice>(c.error); },
        [paths] { return paths; });
    EXPECT_EQ(backend.DeviceCount(), 0);
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kCamera), !c.refused);
    EXPECT_TRUE(log->Contains(std::string("[Camera] Cannot open /dev/video0: ") + std::strerror(c.error)));
    Engine::Log::ResetSinks();
  }
  Permissions::Reset();
}

// A refused side node (metadata, infrared) beside a camera that opens leaves the permission alone.
TEST(V4l2OpenRefusalTest, ARefusedNodeBesideAWorkingCameraIsNoRefusal) {
  Permissions::Reset();
  const std::vector<std::string> paths{"/dev/video0", "/dev/video1"};
  Platform::V4l2Backend backend(
      paths,
      [](const std::string& path) -> std::shared_ptr<Testing::FakeV4l2Device> {
        // The lambda spells out its return type because this pointer to a derived device has to
        // convert to the base type that both branches share.
        if (path == "/dev/video0") return std::make_shared<RefusingDevice>(EACCES);
        return Testing::FakeV4l2Device::Webcam();
      },
      [paths] { return paths; });
  EXPECT_EQ(backend.DeviceCount(), 1);
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kCamera));
  Permissions::Reset();
}

}  // namespace
