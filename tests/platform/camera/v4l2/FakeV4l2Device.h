#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/camera/v4l2/V4l2Device.h"

namespace Testing {

// A modelled video node: controls with ranges, steps and defaults (writes outside them fail, as
// drivers refuse them), manual controls that ignore writes while their automatic control is on, a
// stream of memory buffers that a test fills, and a switch that unplugs it (ENODEV) and plugs it back
// in with its controls reset, as a real device comes back. Thread-safe like a real node.
class FakeV4l2Device : public Platform::V4l2Device {
 public:
  struct Mode {
    std::uint32_t fourcc;
    int width;
    int height;
    std::vector<int> framesPerSecond;
  };

  // A typical USB webcam: automatic exposure by aperture priority, exposure time, gain, brightness,
  // automatic white balance with temperature, automatic focus with position; YUYV and MJPEG modes.
  static std::shared_ptr<FakeV4l2Device> Webcam();

  FakeV4l2Device() = default;

  // --- the model ---
  void AddControl(const Platform::V4l2ControlInfo& info, std::int32_t value);
  void RemoveControl(std::uint32_t id);
  // Writes to `id` fail (EBUSY) and change nothing while `automatic` holds a value other than
  // `manualValue`.
  void Govern(std::uint32_t id, std::uint32_t automatic, std::int32_t manualValue);
  // The device takes a written value through `accept` (say, to its own coarser grid).
  void SetAccept(std::uint32_t id, std::function<std::int32_t(std::int32_t)> accept);
  // What the device holds now; SetHeld moves a value as the device's own automatics would.
  std::int32_t Held(std::uint32_t id) const;
  void SetHeld(std::uint32_t id, std::int32_t value);
  // Every accepted write in order, as (control, value).
  std::vector<std::pair<std::uint32_t, std::int32_t>> Writes() const;
  void ClearWrites();
  void SetModes(std::vector<Mode> modes);

  // Fills the oldest queued buffer and marks it ready; false when the stream has none queued.
  bool PushFrame(const std::vector<std::uint8_t>& bytes);
  // While closed, waits for a frame do not see filled buffers, so several pile up as behind a busy
  // capture thread.
  void SetGate(bool closed);
  // A node that is no video capture node (a webcam's metadata node).
  void SetCaptureNode(bool capture);
  // Unplugs: every call on the open node fails with ENODEV from now on, and opening fails.
  void Vanish();
  // Plugs it back in: it opens again, with its controls at their defaults.
  void Return();

  int OpenCount() const;
  int OpenAttempts() const;
  // Calls the capture makes while streaming: waits and dequeues.
  int StreamCalls() const;
  bool Streaming() const;
  int QueuedBuffers() const;

  // --- V4l2Device ---
  int Open(const std::string& path) override;
  void Close() override;
  bool IsOpen() const override;
  int QueryCapabilities(Platform::V4l2Capabilities& capabilities) override;
  int EnumerateFormats(std::vector<Platform::V4l2PixelFormat>& formats) override;
  int EnumerateFrameSizes(std::uint32_t fourcc, std::vector<Platform::V4l2FrameSize>& sizes) override;
  int EnumerateFrameIntervals(std::uint32_t fourcc, Platform::V4l2FrameSize size,
                              std::vector<Platform::V4l2Interval>& intervals) override;
  int SetFormat(Platform::V4l2Format& format) override;
  int GetFrameInterval(Platform::V4l2Interval& interval) override;
  int SetFrameInterval(Platform::V4l2Interval& interval) override;
  int RequestBuffers(std::uint32_t& count) override;
  int MapBuffer(std::uint32_t index, std::span<const std::uint8_t>& memory) override;
  void UnmapBuffers() override {}
  int QueueBuffer(std::uint32_t index) override;
  int DequeueBuffer(Platform::V4l2Buffer& buffer) override;
  int WaitForFrame(int timeoutMilliseconds) override;
  void Wake() override;
  int StreamOn() override;
  int StreamOff() override;
  int QueryControl(std::uint32_t id, Platform::V4l2ControlInfo& info) override;
  int GetControl(std::uint32_t id, std::int32_t& value) override;
  int SetControl(std::uint32_t id, std::int32_t value) override;

 private:
  struct Control {
    Platform::V4l2ControlInfo info;
    std::int32_t value = 0;
    std::uint32_t automatic = 0;
    std::int32_t manualValue = 0;
    std::function<std::int32_t(std::int32_t)> accept;
  };

  // 0 when the open node can be used, else the errno its calls fail with. Callers hold mutex_.
  int Usable() const;
  const Mode* CurrentMode() const;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint32_t, Control> controls_;
  std::map<std::uint32_t, std::int32_t> defaults_;
  std::vector<std::pair<std::uint32_t, std::int32_t>> writes_;
  std::vector<Mode> modes_;
  Platform::V4l2Format format_;
  int framesPerSecond_ = 30;

  bool open_ = false;
  bool present_ = true;
  bool stale_ = false;  // opened before the last unplug
  bool streaming_ = false;
  bool woken_ = false;
  bool gateClosed_ = false;
  bool captureNode_ = true;
  std::vector<std::vector<std::uint8_t>> buffers_;
  std::deque<std::uint32_t> queued_;
  std::deque<Platform::V4l2Buffer> ready_;
  std::uint32_t sequence_ = 0;

  int openCount_ = 0;
  int openAttempts_ = 0;
  int streamCalls_ = 0;
};

}  // namespace Testing
