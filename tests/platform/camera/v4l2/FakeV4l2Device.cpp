/*
 * Simulates a V4L2 capture device in memory, so that tests decide which frames, control values and
 * errors camera code meets. The code under test opens it, sets a format, requests and queues
 * buffers, turns the stream on, then waits and dequeues; the test pushes frames, makes the device
 * vanish and inspects the recorded writes. PushFrame takes the oldest index from queued_, fills
 * that buffer and puts an entry on ready_, which DequeueBuffer hands out. One mutex guards the
 * state, and one condition variable wakes WaitForFrame. The device calls return 0 or an errno
 * value.
 */
#include "tests/platform/camera/v4l2/FakeV4l2Device.h"

#include <linux/videodev2.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Testing {

using Platform::V4l2ControlInfo;
using Platform::V4l2ControlType;

namespace {

V4l2ControlInfo Info(std::uint32_t id, V4l2ControlType type, const char* name, std::int32_t minimum,
                     std::int32_t maximum, std::int32_t step, std::int32_t defaultValue,
                     std::vector<std::int32_t> menuItems = {}) {
  V4l2ControlInfo info;
  info.id = id;
  info.type = type;
  info.name = name;
  info.minimum = minimum;
  info.maximum = maximum;
  info.step = step;
  info.defaultValue = defaultValue;
  info.menuItems = std::move(menuItems);
  return info;
}

}  // namespace

// The device starts with automatic exposure, white balance and focus on, so writes to the three
// governed manual values get EBUSY until the matching automatic control is switched over.
std::shared_ptr<FakeV4l2Device> FakeV4l2Device::Webcam() {
  auto device = std::make_shared<FakeV4l2Device>();
  // The range 0 to 3 is wider than the menu, which lists only 1 and 3, so writing 0 or 2 passes
  // the range check and then fails with EINVAL.
  device->AddControl(Info(V4L2_CID_EXPOSURE_AUTO, V4l2ControlType::Menu, "Auto Exposure", 0, 3, 1, 3,
                          {V4L2_EXPOSURE_MANUAL, V4L2_EXPOSURE_APERTURE_PRIORITY}),
                     V4L2_EXPOSURE_APERTURE_PRIORITY);
  device->AddControl(
      Info(V4L2_CID_EXPOSURE_ABSOLUTE, V4l2ControlType::Integer, "Exposure Time, Absolute", 3, 2047, 1, 250),
      250);
  device->Govern(V4L2_CID_EXPOSURE_ABSOLUTE, V4L2_CID_EXPOSURE_AUTO, V4L2_EXPOSURE_MANUAL);
  device->AddControl(Info(V4L2_CID_GAIN, V4l2ControlType::Integer, "Gain", 0, 255, 1, 0), 0);
  device->AddControl(Info(V4L2_CID_BRIGHTNESS, V4l2ControlType::Integer, "Brightness", -64, 64, 1, 0), 0);
  device->AddControl(
      Info(V4L2_CID_AUTO_WHITE_BALANCE, V4l2ControlType::Boolean, "White Balance, Automatic", 0, 1, 1, 1), 1);
  device->AddControl(Info(V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4l2ControlType::Integer,
                          "White Balance Temperature", 2800, 6500, 10, 4600),
                     4600);
  device->Govern(V4L2_CID_WHITE_BALANCE_TEMPERATURE, V4L2_CID_AUTO_WHITE_BALANCE, 0);
  device->AddControl(
      Info(V4L2_CID_FOCUS_AUTO, V4l2ControlType::Boolean, "Focus, Automatic Continuous", 0, 1, 1, 1), 1);
  device->AddControl(Info(V4L2_CID_FOCUS_ABSOLUTE, V4l2ControlType::Integer, "Focus, Absolute", 0, 250, 5, 0),
                     0);
  device->Govern(V4L2_CID_FOCUS_ABSOLUTE, V4L2_CID_FOCUS_AUTO, 0);
  // 1280x720 comes in two formats, at 10 frames per second in YUYV and at up to 30 in MJPEG, so a
  // caller has to weigh format against rate. The first rate of a mode is the one SetFormat
  // selects.
  device->SetModes({{V4L2_PIX_FMT_YUYV, 640, 480, {30, 15}},
                    {V4L2_PIX_FMT_YUYV, 1280, 720, {10}},
                    {V4L2_PIX_FMT_MJPEG, 1280, 720, {30, 15}}});
  return device;
}

void FakeV4l2Device::AddControl(const V4l2ControlInfo& info, std::int32_t value) {
  std::lock_guard lock(mutex_);
  // A control starts with no governor and no accept hook. Adding an id again replaces the whole
  // entry, so Govern and SetAccept must be repeated.
  controls_[info.id] = {info, value, 0, 0, {}};
  // Return resets to this default, which may differ from the starting value passed in.
  defaults_[info.id] = info.defaultValue;
}

// A control governed by the removed one becomes freely writable, because SetControl skips a
// governor it cannot find.
void FakeV4l2Device::RemoveControl(std::uint32_t id) {
  std::lock_guard lock(mutex_);
  controls_.erase(id);
}

// Makes writes to `id` fail unless the control `automatic` holds `manualValue`. The governed
// control must have been added already, since at() throws for an unknown id; the governor is
// looked up only at write time.
void FakeV4l2Device::Govern(std::uint32_t id, std::uint32_t automatic, std::int32_t manualValue) {
  std::lock_guard lock(mutex_);
  controls_.at(id).automatic = automatic;
  controls_.at(id).manualValue = manualValue;
}

// The hook turns the written value into the one the device holds, for instance to imitate
// rounding. It runs while mutex_ is held, so it must not call back into this device.
void FakeV4l2Device::SetAccept(std::uint32_t id, std::function<std::int32_t(std::int32_t)> accept) {
  std::lock_guard lock(mutex_);
  controls_.at(id).accept = std::move(accept);
}

std::int32_t FakeV4l2Device::Held(std::uint32_t id) const {
  std::lock_guard lock(mutex_);
  return controls_.at(id).value;
}

// Changes the value behind the caller's back: no range, step or governor check, and no entry in
// the record of writes.
void FakeV4l2Device::SetHeld(std::uint32_t id, std::int32_t value) {
  std::lock_guard lock(mutex_);
  controls_.at(id).value = value;
}

std::vector<std::pair<std::uint32_t, std::int32_t>> FakeV4l2Device::Writes() const {
  std::lock_guard lock(mutex_);
  return writes_;
}

void FakeV4l2Device::ClearWrites() {
  std::lock_guard lock(mutex_);
  writes_.clear();
}

void FakeV4l2Device::SetModes(std::vector<Mode> modes) {
  std::lock_guard lock(mutex_);
  modes_ = std::move(modes);
}

// Plays the driver's part in delivering a frame. It returns false and changes nothing when the
// device is unusable, not streaming or out of queued buffers.
bool FakeV4l2Device::PushFrame(const std::vector<std::uint8_t>& bytes) {
  std::lock_guard lock(mutex_);
  if (Usable() != 0 || !streaming_ || queued_.empty()) return false;
  const std::uint32_t index = queued_.front();
  queued_.pop_front();
  std::vector<std::uint8_t>& buffer = buffers_[index];
  // A payload longer than the buffer is cut. A shorter one leaves old bytes behind it, so readers
  // must go by bytesUsed.
  const std::size_t size = std::min(bytes.size(), buffer.size());
  std::copy_n(bytes.begin(), size, buffer.begin());
  Platform::V4l2Buffer ready;
  ready.index = index;
  ready.bytesUsed = static_cast<std::uint32_t>(size);
  ready.sequence = sequence_++;
  // Derived from the sequence number, not a clock or the chosen rate: frame 45 is stamped 1.5
  // seconds. The sequence runs on across stream restarts and reopening.
  ready.timestamp = ready.sequence / 30.0;
  ready_.push_back(ready);
  changed_.notify_all();
  return true;
}

// While the gate is closed, ready frames do not end WaitForFrame, though Wake and a lost device
// still do. DequeueBuffer ignores the gate.
void FakeV4l2Device::SetGate(bool closed) {
  std::lock_guard lock(mutex_);
  gateClosed_ = closed;
  changed_.notify_all();
}

void FakeV4l2Device::SetCaptureNode(bool capture) {
  std::lock_guard lock(mutex_);
  captureNode_ = capture;
}

void FakeV4l2Device::Vanish() {
  std::lock_guard lock(mutex_);
  present_ = false;
  // The open handle stays dead even after Return; only Close or a new Open clears this, as with a
  // replugged device.
  if (open_) stale_ = true;
  changed_.notify_all();
}

void FakeV4l2Device::Return() {
  std::lock_guard lock(mutex_);
  present_ = true;
  // Settings are lost on a replug, but governors and accept hooks stay in place.
  for (auto& [id, control] : controls_) control.value = defaults_[id];
}

int FakeV4l2Device::OpenCount() const {
  std::lock_guard lock(mutex_);
  return openCount_;
}

int FakeV4l2Device::OpenAttempts() const {
  std::lock_guard lock(mutex_);
  return openAttempts_;
}

// Counts WaitForFrame and DequeueBuffer calls, failed ones included; StreamOn and StreamOff are
// not counted.
int FakeV4l2Device::StreamCalls() const {
  std::lock_guard lock(mutex_);
  return streamCalls_;
}

bool FakeV4l2Device::Streaming() const {
  std::lock_guard lock(mutex_);
  // streaming_ stays set when the device vanishes, so the usability check is needed as well.
  return streaming_ && Usable() == 0;
}

int FakeV4l2Device::QueuedBuffers() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(queued_.size());
}

// Takes no lock itself; callers must already hold mutex_. A closed device reports EBADF even if it
// is also absent.
int FakeV4l2Device::Usable() const {
  if (!open_) return EBADF;
  if (stale_ || !present_) return ENODEV;
  return 0;
}

// Null means that the format held matches no mode, which SetFrameInterval reports as EINVAL. The
// pointer leads into modes_ and is good only while the lock is held.
const FakeV4l2Device::Mode* FakeV4l2Device::CurrentMode() const {
  for (const Mode& m : modes_) {
    if (m.fourcc == format_.fourcc && m.width == format_.width && m.height == format_.height) return &m;
  }
  return nullptr;
}

int FakeV4l2Device::Open(const std::string&) {
  std::lock_guard lock(mutex_);
  // Counted before the presence check, so retries against an absent device show up in OpenAttempts
  // but not in OpenCount.
  ++openAttempts_;
  if (!present_) return ENOENT;
  open_ = true;
  stale_ = false;
  streaming_ = false;
  buffers_.clear();
  queued_.clear();
  ready_.clear();
  ++openCount_;
  return 0;
}

void FakeV4l2Device::Close() {
  std::lock_guard lock(mutex_);
  open_ = false;
  stale_ = false;
  streaming_ = false;
  buffers_.clear();
  queued_.clear();
  ready_.clear();
}

bool FakeV4l2Device::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

int FakeV4l2Device::QueryCapabilities(Platform::V4l2Capabilities& capabilities) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  capabilities = {"fake", "Fake Webcam", "usb-fake-1", captureNode_};
  return 0;
}

int FakeV4l2Device::EnumerateFormats(std::vector<Platform::V4l2PixelFormat>& formats) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  formats.clear();
  for (const Mode& m : modes_) {
    // Several modes can share a format, which must be listed once: the three Webcam modes give
    // YUYV and MJPEG.
    const bool listed =
        std::any_of(formats.begin(), formats.end(), [&](const auto& f) { return f.fourcc == m.fourcc; });
    if (!listed) formats.push_back({m.fourcc, "fake"});
  }
  return 0;
}

int FakeV4l2Device::EnumerateFrameSizes(std::uint32_t fourcc, std::vector<Platform::V4l2FrameSize>& sizes) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  sizes.clear();
  for (const Mode& m : modes_) {
    if (m.fourcc == fourcc) sizes.push_back({m.width, m.height});
  }
  return 0;
}

int FakeV4l2Device::EnumerateFrameIntervals(std::uint32_t fourcc, Platform::V4l2FrameSize size,
                                            std::vector<Platform::V4l2Interval>& intervals) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  intervals.clear();
  for (const Mode& m : modes_) {
    if (m.fourcc != fourcc || m.width != size.width || m.height != size.height) continue;
    // An interval is the time per frame, so 30 frames per second becomes 1/30.
    for (int fps : m.framesPerSecond) intervals.push_back({1, static_cast<std::uint32_t>(fps)});
  }
  return 0;
}

int FakeV4l2Device::SetFormat(Platform::V4l2Format& format) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  if (streaming_) return EBUSY;
  const Mode* chosen = nullptr;
  // Picks the nearest width within the requested format and ignores the height. For YUYV at width
  // 1000, 1280 is 280 away and 640 is 360 away, so 1280x720 wins; on a tie the earlier mode stays.
  for (const Mode& m : modes_) {
    if (m.fourcc == format.fourcc &&
        (!chosen || std::abs(m.width - format.width) < std::abs(chosen->width - format.width))) {
      chosen = &m;
    }
  }
  // An unknown format is replaced, not refused, so callers must read `format` back. This needs at
  // least one mode.
  if (!chosen) chosen = &modes_.front();
  format.fourcc = chosen->fourcc;
  format.width = chosen->width;
  format.height = chosen->height;
  const bool yuyv = format.fourcc == V4L2_PIX_FMT_YUYV;
  // Compressed formats have no fixed row length and report 0.
  format.bytesPerLine = yuyv ? format.width * 2 : (format.fourcc == V4L2_PIX_FMT_NV12 ? format.width : 0);
  // Two bytes per pixel is exact for YUYV, 614400 bytes at 640x480, and more than NV12 needs.
  format.imageBytes = static_cast<std::uint32_t>(format.width * format.height * 2);
  format_ = format;
  // Any earlier SetFrameInterval choice is lost here, so the interval has to be set after the
  // format.
  framesPerSecond_ = chosen->framesPerSecond.front();
  return 0;
}

int FakeV4l2Device::GetFrameInterval(Platform::V4l2Interval& interval) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  interval = {1, static_cast<std::uint32_t>(framesPerSecond_)};
  return 0;
}

int FakeV4l2Device::SetFrameInterval(Platform::V4l2Interval& interval) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  if (streaming_) return EBUSY;
  const Mode* mode = CurrentMode();
  if (!mode || interval.numerator == 0) return EINVAL;
  // Inverts the interval to a rate and takes the nearest one offered: with {30, 15}, a request for
  // 1/20 is 10 away from 30 and 5 away from 15, so 15 is chosen and written back.
  const double wanted = static_cast<double>(interval.denominator) / interval.numerator;
  int best = mode->framesPerSecond.front();
  for (int fps : mode->framesPerSecond) {
    if (std::abs(fps - wanted) < std::abs(best - wanted)) best = fps;
  }
  framesPerSecond_ = best;
  interval = {1, static_cast<std::uint32_t>(best)};
  return 0;
}

int FakeV4l2Device::RequestBuffers(std::uint32_t& count) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  if (streaming_) return EBUSY;
  // Buffer size comes from the current format, so SetFormat goes first. Views handed out by
  // MapBuffer must not be used after this.
  buffers_.assign(count, std::vector<std::uint8_t>(format_.imageBytes));
  queued_.clear();
  ready_.clear();
  return 0;
}

int FakeV4l2Device::MapBuffer(std::uint32_t index, std::span<const std::uint8_t>& memory) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  if (index >= buffers_.size()) return EINVAL;
  // A view of the buffer itself, not a copy, so later frames pushed into this index show through
  // it.
  memory = buffers_[index];
  return 0;
}

int FakeV4l2Device::QueueBuffer(std::uint32_t index) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  if (index >= buffers_.size()) return EINVAL;
  queued_.push_back(index);
  return 0;
}

// Never blocks: EAGAIN means nothing is ready. The index does not go back to queued_ by itself, so
// the caller must queue it again or PushFrame runs out of buffers.
int FakeV4l2Device::DequeueBuffer(Platform::V4l2Buffer& buffer) {
  std::lock_guard lock(mutex_);
  ++streamCalls_;
  if (const int error = Usable()) return error;
  if (ready_.empty()) return EAGAIN;
  buffer = ready_.front();
  ready_.pop_front();
  return 0;
}

int FakeV4l2Device::WaitForFrame(int timeoutMilliseconds) {
  std::unique_lock lock(mutex_);
  ++streamCalls_;
  // The condition is tested before sleeping, so a Wake or frame that came before the call is not
  // missed.
  const bool signalled = changed_.wait_for(lock, std::chrono::milliseconds(timeoutMilliseconds), [&] {
    return woken_ || (!gateClosed_ && !ready_.empty()) || Usable() != 0;
  });
  // One Wake ends one wait and takes precedence over a lost device or a ready frame, which stays
  // in ready_ for the next call.
  if (woken_) {
    woken_ = false;
    return EINTR;
  }
  if (Usable() != 0) return EIO;
  return signalled ? 0 : ETIMEDOUT;
}

void FakeV4l2Device::Wake() {
  std::lock_guard lock(mutex_);
  woken_ = true;
  changed_.notify_all();
}

int FakeV4l2Device::StreamOn() {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  streaming_ = true;
  return 0;
}

int FakeV4l2Device::StreamOff() {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  streaming_ = false;
  // Buffers stay allocated but lose their place in the queue, so each must be queued again before
  // a restarted stream can deliver.
  queued_.clear();
  ready_.clear();
  return 0;
}

int FakeV4l2Device::QueryControl(std::uint32_t id, V4l2ControlInfo& info) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  const auto it = controls_.find(id);
  if (it == controls_.end()) return EINVAL;
  info = it->second.info;
  return 0;
}

int FakeV4l2Device::GetControl(std::uint32_t id, std::int32_t& value) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  const auto it = controls_.find(id);
  if (it == controls_.end()) return EINVAL;
  value = it->second.value;
  return 0;
}

int FakeV4l2Device::SetControl(std::uint32_t id, std::int32_t value) {
  std::lock_guard lock(mutex_);
  if (const int error = Usable()) return error;
  const auto it = controls_.find(id);
  if (it == controls_.end()) return EINVAL;
  Control& control = it->second;
  const V4l2ControlInfo& info = control.info;
  if (info.readOnly) return EACCES;
  // A button holds no value, so the press is recorded without range or governor checks.
  if (info.type == V4l2ControlType::Button) {
    writes_.emplace_back(id, value);
    return 0;
  }
  // Drivers refuse values off the range, off the step grid, or not in the menu.
  const bool menu = info.type == V4l2ControlType::Menu || info.type == V4l2ControlType::IntegerMenu;
  if (value < info.minimum || value > info.maximum) return ERANGE;
  if (menu && std::find(info.menuItems.begin(), info.menuItems.end(), value) == info.menuItems.end())
    return EINVAL;
  // The grid starts at the minimum, not at zero: for white balance, 4605 - 2800 = 1805 leaves 5
  // over step 10 and is refused.
  if (!menu && info.step > 1 && (value - info.minimum) % info.step != 0) return ERANGE;
  if (control.automatic != 0) {
    const auto governor = controls_.find(control.automatic);
    if (governor != controls_.end() && governor->second.value != control.manualValue) return EBUSY;
  }
  // The held value can differ from the request. writes_ keeps what was asked for, and refused
  // writes never reach it.
  control.value = control.accept ? control.accept(value) : value;
  writes_.emplace_back(id, value);
  return 0;
}

}  // namespace Testing
