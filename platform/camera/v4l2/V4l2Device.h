#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Platform {

// What VIDIOC_QUERYCAP says of a node. `capture` is true for a single-planar video capture node that
// streams (the kind the camera reads).
struct V4l2Capabilities {
  std::string driver;
  std::string card;
  std::string busInfo;
  bool capture = false;
};

struct V4l2PixelFormat {
  std::uint32_t fourcc = 0;
  std::string description;
};

struct V4l2FrameSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const V4l2FrameSize&, const V4l2FrameSize&) = default;
};

// One frame interval as a fraction of a second (1/30 is 30 frames per second).
struct V4l2Interval {
  std::uint32_t numerator = 0;
  std::uint32_t denominator = 0;
};

// The format a stream runs with, as the driver settled it.
struct V4l2Format {
  std::uint32_t fourcc = 0;
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  std::uint32_t imageBytes = 0;
};

enum class V4l2ControlType { Integer, Boolean, Menu, IntegerMenu, Button, Other };

// A control's description. Menus list their valid items: `menuItems` holds the indices the driver
// offers and, for an integer menu, `menuValues` the value of each of them.
struct V4l2ControlInfo {
  std::uint32_t id = 0;
  V4l2ControlType type = V4l2ControlType::Other;
  std::string name;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t step = 1;
  std::int32_t defaultValue = 0;
  bool disabled = false;
  bool readOnly = false;
  std::vector<std::int32_t> menuItems;
  std::vector<std::int64_t> menuValues;
};

// A dequeued buffer: which one, how many bytes the driver filled, its sequence number and the capture
// time in seconds on the driver's clock; `error` when the driver flagged the data as damaged.
struct V4l2Buffer {
  std::uint32_t index = 0;
  std::uint32_t bytesUsed = 0;
  std::uint32_t sequence = 0;
  double timestamp = 0.0;
  bool error = false;
};

// The ioctl calls the camera makes on one video node, so that tests can stand in a modelled device.
// Each call returns 0 or the errno value of its failure (ENODEV once the device has gone). Calls may
// come from two threads at once (capture and controls), as with a real node; Open and Close are
// serialised by the caller. The mappings of MapBuffer stay valid until UnmapBuffers or Close.
class V4l2Device {
 public:
  virtual ~V4l2Device() = default;

  virtual int Open(const std::string& path) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  virtual int QueryCapabilities(V4l2Capabilities& capabilities) = 0;
  virtual int EnumerateFormats(std::vector<V4l2PixelFormat>& formats) = 0;
  // Discrete sizes as listed; a stepwise range as its smallest, common and largest sizes within it.
  virtual int EnumerateFrameSizes(std::uint32_t fourcc, std::vector<V4l2FrameSize>& sizes) = 0;
  // Discrete intervals as listed; a stepwise range as its shortest and longest interval.
  virtual int EnumerateFrameIntervals(std::uint32_t fourcc, V4l2FrameSize size,
                                      std::vector<V4l2Interval>& intervals) = 0;
  // Asks for `format` and leaves in it what the driver chose.
  virtual int SetFormat(V4l2Format& format) = 0;
  virtual int GetFrameInterval(V4l2Interval& interval) = 0;
  // Asks for `interval` and leaves in it what the driver chose; EBUSY while streaming on most drivers.
  virtual int SetFrameInterval(V4l2Interval& interval) = 0;

  // Memory-mapped buffers: asks for `count` and leaves in it how many the driver gave (0 frees them).
  virtual int RequestBuffers(std::uint32_t& count) = 0;
  virtual int MapBuffer(std::uint32_t index, std::span<const std::uint8_t>& memory) = 0;
  virtual void UnmapBuffers() = 0;
  virtual int QueueBuffer(std::uint32_t index) = 0;
  // EAGAIN when no filled buffer is waiting.
  virtual int DequeueBuffer(V4l2Buffer& buffer) = 0;
  // Waits until a filled buffer is waiting (0), the time passes (ETIMEDOUT) or Wake is called (EINTR);
  // EIO when the node signals an error instead (unplugged, or nothing queued).
  virtual int WaitForFrame(int timeoutMilliseconds) = 0;
  // Makes a WaitForFrame in progress, or the next one, return at once. Any thread.
  virtual void Wake() = 0;
  virtual int StreamOn() = 0;
  virtual int StreamOff() = 0;

  // EINVAL when the device has no such control.
  virtual int QueryControl(std::uint32_t id, V4l2ControlInfo& info) = 0;
  virtual int GetControl(std::uint32_t id, std::int32_t& value) = 0;
  virtual int SetControl(std::uint32_t id, std::int32_t value) = 0;
};

}  // namespace Platform
