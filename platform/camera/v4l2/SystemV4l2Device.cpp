/*
 * Wraps one V4L2 capture node behind calls that return 0 or an errno value, passing requests
 * through libv4l2 with its format conversion turned off. A capture runs in order: Open, SetFormat,
 * RequestBuffers, MapBuffer and QueueBuffer for each buffer, then StreamOn. After that the caller
 * repeats WaitForFrame, DequeueBuffer and QueueBuffer, reading the pixels from the mapped memory
 * in between. The open descriptor and the list of mappings are the shared state, and Close
 * releases both. A separate eventfd, which lives as long as the object, lets Wake end a wait
 * early.
 */
#include "platform/camera/v4l2/SystemV4l2Device.h"

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace Platform {
namespace {

// The driver's texts sit in fixed-size arrays, so the length is bounded by the array even when no
// terminator is found.
std::string Text(const std::uint8_t* bytes, std::size_t size) {
  const auto* chars = reinterpret_cast<const char*>(bytes);
  return std::string(chars, strnlen(chars, size));
}

V4l2ControlType TypeOf(std::uint32_t type) {
  switch (type) {
    case V4L2_CTRL_TYPE_INTEGER:
      return V4l2ControlType::Integer;
    case V4L2_CTRL_TYPE_BOOLEAN:
      return V4l2ControlType::Boolean;
    case V4L2_CTRL_TYPE_MENU:
      return V4l2ControlType::Menu;
    case V4L2_CTRL_TYPE_INTEGER_MENU:
      return V4l2ControlType::IntegerMenu;
    case V4L2_CTRL_TYPE_BUTTON:
      return V4l2ControlType::Button;
    default:
      return V4l2ControlType::Other;
  }
}

// Sizes offered across a stepwise range: its ends and the usual ones that fit its grid.
void AddStepwiseSizes(const v4l2_frmsize_stepwise& range, std::vector<V4l2FrameSize>& sizes) {
  constexpr std::array<V4l2FrameSize, 4> kCommon = {{{640, 480}, {1280, 720}, {1600, 1200}, {1920, 1080}}};
  // Steps count from the range's minimum, not from zero: with a minimum height of 120 and a step
  // of 16, 1080 fits (960 / 16 = 60) but 720 does not (600 / 16 = 37.5). A step of 0 accepts any
  // value in the range and avoids a division by zero.
  auto fits = [&](V4l2FrameSize s) {
    const auto w = static_cast<std::uint32_t>(s.width);
    const auto h = static_cast<std::uint32_t>(s.height);
    return w >= range.min_width && w <= range.max_width && h >= range.min_height && h <= range.max_height &&
           (range.step_width == 0 || (w - range.min_width) % range.step_width == 0) &&
           (range.step_height == 0 || (h - range.min_height) % range.step_height == 0);
  };
  sizes.push_back({static_cast<int>(range.min_width), static_cast<int>(range.min_height)});
  for (const V4l2FrameSize& s : kCommon) {
    if (fits(s)) sizes.push_back(s);
  }
  sizes.push_back({static_cast<int>(range.max_width), static_cast<int>(range.max_height)});
}

}  // namespace

SystemV4l2Device::SystemV4l2Device() : wakeFd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

// The eventfd is closed here and not in Close, so it survives closing and reopening the node.
SystemV4l2Device::~SystemV4l2Device() {
  Close();
  if (wakeFd_ >= 0) close(wakeFd_);
}

// Any node already open is closed first, so after a failure the object is left closed, with the
// old node gone too.
int SystemV4l2Device::Open(const std::string& path) {
  Close();
  const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // Without conversion libv4l2 passes the driver's formats through; the camera converts them itself.
  if (v4l2_fd_open(fd, V4L2_DISABLE_CONVERSION) < 0) {
    // Saved before close, which may overwrite errno.
    const int error = errno;
    close(fd);
    return error;
  }
  fd_ = fd;
  return 0;
}

// Buffers are unmapped while the descriptor is still open. Spans handed out by MapBuffer are
// invalid afterwards. Calling it again does no harm, as the list is then empty and the descriptor
// is -1.
void SystemV4l2Device::Close() {
  UnmapBuffers();
  if (fd_ >= 0) v4l2_close(fd_);
  fd_ = -1;
}

// Turns the -1 and errno convention into a plain error code and repeats a call that a signal
// interrupted. A closed device gives EBADF, so the methods built on this need no check of their
// own.
int SystemV4l2Device::Ioctl(unsigned long request, void* argument) const {
  if (fd_ < 0) return EBADF;
  int result;
  do {
    result = v4l2_ioctl(fd_, request, argument);
  } while (result < 0 && errno == EINTR);
  return result < 0 ? errno : 0;
}

int SystemV4l2Device::QueryCapabilities(V4l2Capabilities& capabilities) {
  v4l2_capability cap{};
  if (const int error = Ioctl(VIDIOC_QUERYCAP, &cap)) return error;
  capabilities.driver = Text(cap.driver, sizeof cap.driver);
  capabilities.card = Text(cap.card, sizeof cap.card);
  capabilities.busInfo = Text(cap.bus_info, sizeof cap.bus_info);
  // A node's own capabilities, where the driver reports them apart from the whole device's.
  const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
  // Both flags are required because frames are exchanged through queued, mapped buffers, which
  // needs streaming as well as capture.
  capabilities.capture = (caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING);
  return 0;
}

int SystemV4l2Device::EnumerateFormats(std::vector<V4l2PixelFormat>& formats) {
  formats.clear();
  for (std::uint32_t index = 0;; ++index) {
    v4l2_fmtdesc desc{};
    desc.index = index;
    desc.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    const int error = Ioctl(VIDIOC_ENUM_FMT, &desc);
    // EINVAL is how V4L2 marks the end of a list. At index 0 it therefore means an empty list and
    // still counts as success; the size and interval loops below work the same way.
    if (error == EINVAL) return 0;
    if (error) return error;
    formats.push_back({desc.pixelformat, Text(desc.description, sizeof desc.description)});
  }
}

int SystemV4l2Device::EnumerateFrameSizes(std::uint32_t fourcc, std::vector<V4l2FrameSize>& sizes) {
  sizes.clear();
  for (std::uint32_t index = 0;; ++index) {
    v4l2_frmsizeenum size{};
    size.index = index;
    size.pixel_format = fourcc;
    const int error = Ioctl(VIDIOC_ENUM_FRAMESIZES, &size);
    if (error == EINVAL) return 0;
    if (error) return error;
    // A stepwise or continuous range is described entirely by the entry at index 0, so there is
    // nothing further to enumerate.
    if (size.type != V4L2_FRMSIZE_TYPE_DISCRETE) {
      AddStepwiseSizes(size.stepwise, sizes);
      return 0;
    }
    sizes.push_back({static_cast<int>(size.discrete.width), static_cast<int>(size.discrete.height)});
  }
}

int SystemV4l2Device::EnumerateFrameIntervals(std::uint32_t fourcc, V4l2FrameSize size,
                                              std::vector<V4l2Interval>& intervals) {
  intervals.clear();
  for (std::uint32_t index = 0;; ++index) {
    v4l2_frmivalenum interval{};
    interval.index = index;
    interval.pixel_format = fourcc;
    interval.width = static_cast<std::uint32_t>(size.width);
    interval.height = static_cast<std::uint32_t>(size.height);
    const int error = Ioctl(VIDIOC_ENUM_FRAMEINTERVALS, &interval);
    if (error == EINVAL) return 0;
    if (error) return error;
    if (interval.type != V4L2_FRMIVAL_TYPE_DISCRETE) {
      // Only the two ends of a range are listed. These are durations, so the minimum interval is
      // the highest frame rate: 1/30 s comes before 1/5 s.
      intervals.push_back({interval.stepwise.min.numerator, interval.stepwise.min.denominator});
      intervals.push_back({interval.stepwise.max.numerator, interval.stepwise.max.denominator});
      return 0;
    }
    intervals.push_back({interval.discrete.numerator, interval.discrete.denominator});
  }
}

// The driver may change what was asked for instead of failing, so the format is overwritten with
// what it chose. Callers must use the returned size, stride and fourcc from then on.
int SystemV4l2Device::SetFormat(V4l2Format& format) {
  v4l2_format f{};
  f.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  f.fmt.pix.pixelformat = format.fourcc;
  f.fmt.pix.width = static_cast<std::uint32_t>(format.width);
  f.fmt.pix.height = static_cast<std::uint32_t>(format.height);
  f.fmt.pix.field = V4L2_FIELD_NONE;
  if (const int error = Ioctl(VIDIOC_S_FMT, &f)) return error;
  format.fourcc = f.fmt.pix.pixelformat;
  format.width = static_cast<int>(f.fmt.pix.width);
  format.height = static_cast<int>(f.fmt.pix.height);
  format.bytesPerLine = static_cast<int>(f.fmt.pix.bytesperline);
  format.imageBytes = f.fmt.pix.sizeimage;
  return 0;
}

int SystemV4l2Device::GetFrameInterval(V4l2Interval& interval) {
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  if (const int error = Ioctl(VIDIOC_G_PARM, &parm)) return error;
  // Without this capability the driver's interval means nothing, so the caller gets ENOTTY and its
  // value stays untouched.
  if (!(parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) return ENOTTY;
  interval = {parm.parm.capture.timeperframe.numerator, parm.parm.capture.timeperframe.denominator};
  return 0;
}

// As with SetFormat, the driver may pick a nearby interval, and the argument comes back holding
// the one in effect.
int SystemV4l2Device::SetFrameInterval(V4l2Interval& interval) {
  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  parm.parm.capture.timeperframe = {interval.numerator, interval.denominator};
  if (const int error = Ioctl(VIDIOC_S_PARM, &parm)) return error;
  interval = {parm.parm.capture.timeperframe.numerator, parm.parm.capture.timeperframe.denominator};
  return 0;
}

// The driver may grant more or fewer buffers than requested, so valid indexes run from 0 to the
// returned count minus one.
int SystemV4l2Device::RequestBuffers(std::uint32_t& count) {
  v4l2_requestbuffers request{};
  request.count = count;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  if (const int error = Ioctl(VIDIOC_REQBUFS, &request)) return error;
  count = request.count;
  return 0;
}

// The memory belongs to this object: the span stays valid until UnmapBuffers or Close. A failure
// leaves the span unchanged and records no mapping.
int SystemV4l2Device::MapBuffer(std::uint32_t index, std::span<const std::uint8_t>& memory) {
  v4l2_buffer buffer{};
  buffer.index = index;
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  if (const int error = Ioctl(VIDIOC_QUERYBUF, &buffer)) return error;
  void* address = v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
  if (address == MAP_FAILED) return errno;
  mappings_.push_back({address, buffer.length});
  memory = {static_cast<const std::uint8_t*>(address), buffer.length};
  return 0;
}

void SystemV4l2Device::UnmapBuffers() {
  for (const Mapping& m : mappings_) v4l2_munmap(m.address, m.length);
  mappings_.clear();
}

int SystemV4l2Device::QueueBuffer(std::uint32_t index) {
  v4l2_buffer buffer{};
  buffer.index = index;
  buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  buffer.memory = V4L2_MEMORY_MMAP;
  return Ioctl(VIDIOC_QBUF, &buffer);
}

// The node is opened non-blocking, so with no filled buffer ready this returns EAGAIN instead of
// waiting. A dequeued buffer belongs to the caller until QueueBuffer hands it back.
int SystemV4l2Device::DequeueBuffer(V4l2Buffer& buffer) {
  v4l2_buffer b{};
  b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  b.memory = V4L2_MEMORY_MMAP;
  if (const int error = Ioctl(VIDIOC_DQBUF, &b)) return error;
  buffer.index = b.index;
  buffer.bytesUsed = b.bytesused;
  buffer.sequence = b.sequence;
  // Seconds and microseconds are joined into one number: 12 s and 500000 µs give 12.5.
  buffer.timestamp =
      static_cast<double>(b.timestamp.tv_sec) + static_cast<double>(b.timestamp.tv_usec) * 1e-6;
  // A flagged buffer was still dequeued, so it has to be queued again even if its picture is
  // discarded.
  buffer.error = (b.flags & V4L2_BUF_FLAG_ERROR) != 0;
  return 0;
}

// Returns 0 when a frame can be dequeued, ETIMEDOUT when the time runs out, and EINTR after Wake
// or a signal. A negative timeout waits without limit.
int SystemV4l2Device::WaitForFrame(int timeoutMilliseconds) {
  if (fd_ < 0) return EBADF;
  std::array<pollfd, 2> fds = {{{fd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}}};
  // Without an eventfd only the first entry is polled; the second keeps its zero revents, so the
  // wake test below is false.
  const int ready = poll(fds.data(), wakeFd_ >= 0 ? 2 : 1, timeoutMilliseconds);
  if (ready < 0) return errno;
  if (ready == 0) return ETIMEDOUT;
  // A wake wins over a frame that is ready at the same moment; that frame stays queued for the
  // next call. The read resets the counter to zero, so several wakes before one wait end only that
  // wait.
  if (fds[1].revents & POLLIN) {
    std::uint64_t count = 0;
    [[maybe_unused]] const auto bytes = read(wakeFd_, &count, sizeof count);
    return EINTR;
  }
  // An unplugged node, or a queue without buffers, reports an error condition rather than data.
  if ((fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) && !(fds[0].revents & POLLIN)) return EIO;
  return 0;
}

// The eventfd remembers the signal, so a wake sent before WaitForFrame starts makes that next wait
// return at once.
void SystemV4l2Device::Wake() {
  if (wakeFd_ < 0) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto bytes = write(wakeFd_, &one, sizeof one);
}

int SystemV4l2Device::StreamOn() {
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  return Ioctl(VIDIOC_STREAMON, &type);
}

// Stopping also takes every buffer out of the driver's queues, so they must be queued again before
// the next StreamOn.
int SystemV4l2Device::StreamOff() {
  int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  return Ioctl(VIDIOC_STREAMOFF, &type);
}

int SystemV4l2Device::QueryControl(std::uint32_t id, V4l2ControlInfo& info) {
  v4l2_queryctrl query{};
  query.id = id;
  if (const int error = Ioctl(VIDIOC_QUERYCTRL, &query)) return error;
  // Cleared only after the query succeeds, so a failure leaves the caller's info as it was and old
  // menu entries never linger.
  info = {};
  info.id = query.id;
  info.type = TypeOf(query.type);
  info.name = Text(query.name, sizeof query.name);
  info.minimum = query.minimum;
  info.maximum = query.maximum;
  // A step of zero or less becomes 1, so callers can divide by it or advance with it.
  info.step = query.step > 0 ? query.step : 1;
  info.defaultValue = query.default_value;
  info.disabled = (query.flags & V4L2_CTRL_FLAG_DISABLED) != 0;
  info.readOnly = (query.flags & V4L2_CTRL_FLAG_READ_ONLY) != 0;
  if (info.type == V4l2ControlType::Menu || info.type == V4l2ControlType::IntegerMenu) {
    for (std::int32_t index = query.minimum; index <= query.maximum; ++index) {
      v4l2_querymenu item{};
      item.id = id;
      item.index = static_cast<std::uint32_t>(index);
      if (Ioctl(VIDIOC_QUERYMENU, &item) != 0) continue;  // a gap in the menu
      // Stores the driver's own index, since gaps make it differ from the position in the list: a
      // menu with 0, 1 and 3 yields exactly those. For integer menus, menuValues runs parallel to
      // this list.
      info.menuItems.push_back(index);
      if (info.type == V4l2ControlType::IntegerMenu) info.menuValues.push_back(item.value);
    }
  }
  return 0;
}

int SystemV4l2Device::GetControl(std::uint32_t id, std::int32_t& value) {
  v4l2_control control{};
  control.id = id;
  if (const int error = Ioctl(VIDIOC_G_CTRL, &control)) return error;
  value = control.value;
  return 0;
}

// The value is sent as given, without a check against the range from QueryControl; a refusal comes
// back as the driver's error code.
int SystemV4l2Device::SetControl(std::uint32_t id, std::int32_t value) {
  v4l2_control control{};
  control.id = id;
  control.value = value;
  return Ioctl(VIDIOC_S_CTRL, &control);
}

}  // namespace Platform
