/*
 * Keeps a driver control's description beside its last known value and fits requests to what the
 * driver accepts. Probe fills both, Write sends a value through Clamp and reads the result back,
 * and Read refreshes it. For integer menus the value is an item's index, while NumberOf and
 * NearestTo translate between that index and the number behind it. Without a device, Write only
 * remembers the value.
 */
#include "platform/camera/v4l2/V4l2Control.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace Platform {

void V4l2Control::Probe(V4l2Device& device) {
  Reset();
  V4l2ControlInfo info;
  if (device.QueryControl(id_, info) != 0 || info.disabled) return;
  // A menu the driver lists no item of cannot be set to anything.
  const bool menu = info.type == V4l2ControlType::Menu || info.type == V4l2ControlType::IntegerMenu;
  if (menu && info.menuItems.empty()) return;
  info_ = std::move(info);
  present_ = true;
  // Stands as the value if the read below fails.
  value_ = info_.defaultValue;
  // Buttons have no value to read.
  if (info_.type != V4l2ControlType::Button) Read(device);
}

void V4l2Control::Reset() {
  present_ = false;
  info_ = {};
  value_ = 0;
}

bool V4l2Control::HasMenuItem(std::int32_t index) const {
  return present_ &&
         std::find(info_.menuItems.begin(), info_.menuItems.end(), index) != info_.menuItems.end();
}

std::int32_t V4l2Control::Clamp(std::int32_t value) const {
  switch (info_.type) {
    case V4l2ControlType::Boolean:
      return value != 0 ? 1 : 0;
    case V4l2ControlType::Button:
      return value;  // a button acts on any write
    case V4l2ControlType::Menu: {
      if (info_.menuItems.empty()) return value;
      // The nearest item the driver offers; menus have gaps.
      std::int32_t best = info_.menuItems.front();
      for (std::int32_t item : info_.menuItems) {
        // In 64 bits, so the difference cannot overflow. On a tie the earlier item stays.
        if (std::abs(static_cast<std::int64_t>(item) - value) <
            std::abs(static_cast<std::int64_t>(best) - value)) {
          best = item;
        }
      }
      return best;
    }
    case V4l2ControlType::IntegerMenu:
      // Closeness of an index says nothing about the number behind it, so an unknown one falls
      // back to the first item. NearestTo is the way to choose by number.
      return HasMenuItem(value) ? value : (info_.menuItems.empty() ? value : info_.menuItems.front());
    default: {
      const std::int64_t lo = info_.minimum;
      const std::int64_t hi = std::max(info_.maximum, info_.minimum);
      // A step below 1 would divide by zero or run backwards.
      const std::int64_t step = std::max(info_.step, 1);
      const std::int64_t clamped = std::clamp<std::int64_t>(value, lo, hi);
      // Rounds to the nearest step counted from the minimum: with minimum 3 and step 10, 18
      // becomes 23. Rounding can pass the top, so with 0 to 255 in tens, 255 gives 260 and then
      // drops to 250.
      std::int64_t snapped = lo + (clamped - lo + step / 2) / step * step;
      if (snapped > hi) snapped -= step;
      return static_cast<std::int32_t>(std::max(snapped, lo));
    }
  }
}

int V4l2Control::Write(V4l2Device* device, std::int32_t value) {
  if (!Writable()) return EINVAL;
  const std::int32_t clamped = Clamp(value);
  if (!device || !device->IsOpen()) {
    value_ = clamped;
    return 0;
  }
  const int error = device->SetControl(id_, clamped);
  if (error == ENODEV) {
    // Held as wanted, so it is written again once the device is back.
    value_ = clamped;
    return error;
  }
  // Logged once per control object, as Reset leaves the flag set.
  if (error && !reportedFailure_) {
    reportedFailure_ = true;
    Engine::Log::Warning("[Camera] " + info_.name + " did not take " + std::to_string(clamped) + ": " +
                         std::strerror(error));
  }
  if (info_.type == V4l2ControlType::Button) return error;
  // Read even after a failed write, so the held value follows the device and not the request.
  const int readError = Read(*device);
  if (!error && !readError && value_ != clamped && !reportedDifference_) {
    reportedDifference_ = true;
    Engine::Log::Info("[Camera] " + info_.name + " holds " + std::to_string(value_) + " after " +
                      std::to_string(clamped) + " was asked for");
  }
  return error ? error : readError;
}

int V4l2Control::Read(V4l2Device& device) {
  if (!present_) return EINVAL;
  std::int32_t value = 0;
  const int error = device.GetControl(id_, value);
  if (!error) value_ = value;
  return error;
}

std::int64_t V4l2Control::NumberOf(std::int32_t value) const {
  if (info_.type != V4l2ControlType::IntegerMenu) return value;
  const auto it = std::find(info_.menuItems.begin(), info_.menuItems.end(), value);
  if (it == info_.menuItems.end()) return 0;
  // Both lists share positions, so the item's place finds its number.
  return info_.menuValues[static_cast<std::size_t>(it - info_.menuItems.begin())];
}

std::int32_t V4l2Control::NearestTo(std::int64_t number) const {
  if (info_.type != V4l2ControlType::IntegerMenu) {
    return Clamp(static_cast<std::int32_t>(std::clamp<std::int64_t>(
        number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max())));
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < info_.menuValues.size(); ++i) {
    // With values 50, 100, 200 and 400, asking for 160 picks the item of 200, which is 40 away
    // against 60.
    if (std::llabs(info_.menuValues[i] - number) < std::llabs(info_.menuValues[best] - number)) best = i;
  }
  return info_.menuItems.empty() ? 0 : info_.menuItems[best];
}

std::int64_t V4l2Control::SmallestNumber() const {
  if (info_.type != V4l2ControlType::IntegerMenu) return info_.minimum;
  return info_.menuValues.empty() ? 0 : *std::min_element(info_.menuValues.begin(), info_.menuValues.end());
}

std::int64_t V4l2Control::LargestNumber() const {
  // The maximum may lie off the step grid, so Clamp gives the largest value that can be written.
  if (info_.type != V4l2ControlType::IntegerMenu) return Clamp(info_.maximum);
  return info_.menuValues.empty() ? 0 : *std::max_element(info_.menuValues.begin(), info_.menuValues.end());
}

}  // namespace Platform
