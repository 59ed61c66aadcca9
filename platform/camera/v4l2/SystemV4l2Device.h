#pragma once

#include <cstddef>
#include <vector>

#include "platform/camera/v4l2/V4l2Device.h"

namespace Platform {

// A real video node, through libv4l2 (without its format conversion: the camera converts frames
// itself). Wake uses an eventfd that WaitForFrame polls beside the node.
class SystemV4l2Device : public V4l2Device {
 public:
  SystemV4l2Device();
  ~SystemV4l2Device() override;
  SystemV4l2Device(const SystemV4l2Device&) = delete;
  SystemV4l2Device& operator=(const SystemV4l2Device&) = delete;

  int Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }

  int QueryCapabilities(V4l2Capabilities& capabilities) override;
  int EnumerateFormats(std::vector<V4l2PixelFormat>& formats) override;
  int EnumerateFrameSizes(std::uint32_t fourcc, std::vector<V4l2FrameSize>& sizes) override;
  int EnumerateFrameIntervals(std::uint32_t fourcc, V4l2FrameSize size,
                              std::vector<V4l2Interval>& intervals) override;
  int SetFormat(V4l2Format& format) override;
  int GetFrameInterval(V4l2Interval& interval) override;
  int SetFrameInterval(V4l2Interval& interval) override;

  int RequestBuffers(std::uint32_t& count) override;
  int MapBuffer(std::uint32_t index, std::span<const std::uint8_t>& memory) override;
  void UnmapBuffers() override;
  int QueueBuffer(std::uint32_t index) override;
  int DequeueBuffer(V4l2Buffer& buffer) override;
  int WaitForFrame(int timeoutMilliseconds) override;
  void Wake() override;
  int StreamOn() override;
  int StreamOff() override;

  int QueryControl(std::uint32_t id, V4l2ControlInfo& info) override;
  int GetControl(std::uint32_t id, std::int32_t& value) override;
  int SetControl(std::uint32_t id, std::int32_t value) override;

 private:
  struct Mapping {
    void* address = nullptr;
    std::size_t length = 0;
  };

  // 0, or the errno of a failed ioctl; retried when a signal interrupts it.
  int Ioctl(unsigned long request, void* argument) const;

  int fd_ = -1;
  int wakeFd_ = -1;
  std::vector<Mapping> mappings_;
};

}  // namespace Platform
