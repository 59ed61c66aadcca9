#pragma once

#include <cstdint>

#include "platform/camera/v4l2/V4l2Device.h"

namespace Platform {

// One V4L2 control as the camera keeps it: the driver's description and the value the device holds,
// as last read back. Values are brought onto the control's range and step (or its nearest menu
// item) before they are written. Not thread-safe; its owner serialises access.
class V4l2Control {
 public:
  explicit V4l2Control(std::uint32_t id) : id_(id) {}

  // Reads the description and current value from an open device; the control is absent when the
  // device lacks it or has disabled it.
  void Probe(V4l2Device& device);
  std::uint32_t Id() const { return id_; }
  bool Present() const { return present_; }
  bool Writable() const { return present_ && !info_.readOnly; }
  const V4l2ControlInfo& Info() const { return info_; }
  bool HasMenuItem(std::int32_t index) const;

  std::int32_t Value() const { return value_; }
  std::int32_t Clamp(std::int32_t value) const;

  // Writes the clamped value and reads back what the device took; without a device (closed or gone)
  // only holds it, to be written when the device is back. Returns 0 or the errno of the failure.
  int Write(V4l2Device* device, std::int32_t value);
  // Refreshes the held value from the device.
  int Read(V4l2Device& device);

  // An integer menu's value for an item, and the item whose value is nearest; for other controls
  // the value itself.
  std::int64_t NumberOf(std::int32_t value) const;
  std::int32_t NearestTo(std::int64_t number) const;
  // The smallest and largest number the control can take.
  std::int64_t SmallestNumber() const;
  std::int64_t LargestNumber() const;

 private:
  void Reset();

  std::uint32_t id_;
  bool present_ = false;
  bool reportedFailure_ = false;
  bool reportedDifference_ = false;
  V4l2ControlInfo info_;
  std::int32_t value_ = 0;
};

}  // namespace Platform
