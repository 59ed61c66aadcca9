#include <gtest/gtest.h>

#include <cerrno>

#include "platform/camera/v4l2/SystemV4l2Device.h"

namespace {

using Platform::SystemV4l2Device;

// No webcam needed: nodes that are missing or are no video nodes.
TEST(SystemV4l2DeviceTest, MissingNodeFailsToOpen) {
  SystemV4l2Device device;
  EXPECT_EQ(device.Open("/dev/video-none"), ENOENT);
  EXPECT_FALSE(device.IsOpen());
  std::int32_t value = 0;
  EXPECT_EQ(device.GetControl(1, value), EBADF);
  EXPECT_EQ(device.WaitForFrame(0), EBADF);
  device.Wake();  // harmless without a node
}

TEST(SystemV4l2DeviceTest, NodeThatIsNoVideoNodeIsRefused) {
  SystemV4l2Device device;
  EXPECT_NE(device.Open("/dev/null"), 0);
  EXPECT_FALSE(device.IsOpen()) << "nothing is left open behind a refusal";
  Platform::V4l2Capabilities capabilities;
  EXPECT_EQ(device.QueryCapabilities(capabilities), EBADF);
}

}  // namespace
