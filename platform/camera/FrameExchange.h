#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/camera/CameraFrame.h"

namespace Platform {

// The bounded hand-over from a camera's producer to the main thread: three frame buffers, one being
// filled, one finished, one held by the consumer. The newest finished frame wins; a finished frame
// replaced before the consumer took it counts as dropped. Buffers are reused, so nothing is allocated
// once the frame size is steady. One producer thread (any) and the main thread as the consumer.
class FrameExchange {
 public:
  FrameExchange() = default;
  FrameExchange(const FrameExchange&) = delete;
  FrameExchange& operator=(const FrameExchange&) = delete;

  // Producer: the buffer to fill next, holding an older frame's contents (and capacity).
  CameraFrame& BeginWrite();
  // Producer: the filled buffer becomes the newest frame.
  void Publish();
  // Producer: the device has gone (unplugged, failed); the consumer learns it once.
  void ReportLost(std::string reason);

  // Consumer: the newest frame not taken yet, or null. It stays valid and unchanged until the next
  // TakeNewest or Clear.
  const CameraFrame* TakeNewest();
  // Consumer: the loss reported since the last call, if any.
  std::optional<std::string> TakeLost();

  // Either side: forgets a finished frame not yet taken, without counting it (a new stream begins).
  void Clear();

  std::uint64_t Published() const;
  std::uint64_t Dropped() const;

 private:
  mutable std::mutex mutex_;
  std::array<CameraFrame, 3> buffers_;
  int writing_ = 0;  // the producer's buffer
  int held_ = 1;     // the consumer's buffer
  int third_ = 2;    // the finished frame when thirdReady_, else spare
  bool thirdReady_ = false;
  std::uint64_t published_ = 0;
  std::uint64_t dropped_ = 0;
  std::optional<std::string> lost_;
};

}  // namespace Platform
