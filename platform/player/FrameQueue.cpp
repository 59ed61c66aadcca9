/*
 * Passes frames between two threads by moving slots from Free through Writing to Ready and back,
 * while the pixels stay in place. The producer calls Acquire, fills the buffer without the lock,
 * then calls Publish; the consumer looks with Peek and releases with Pop. One mutex guards the
 * states, and each change that could end a wait notifies the shared condition variable.
 */
#include "platform/player/FrameQueue.h"

#include <algorithm>

#include "platform/ffmpeg/SwsToRgba.h"

namespace Platform {

FrameQueue::FrameQueue(int capacity, int width, int height)
    : frames_(static_cast<std::size_t>(std::max(capacity, 2))),
      slots_(frames_.size(), Slot::Free),
      order_(frames_.size(), 0) {
  for (VideoFrame& frame : frames_) {
    const std::size_t bytes =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    // Reserving first gives one allocation with SwsToRgba::Overrun bytes to spare beyond the
    // picture's size.
    frame.rgba.reserve(bytes + SwsToRgba::Overrun);
    frame.rgba.resize(bytes);
    frame.width = width;
    frame.height = height;
  }
}

VideoFrame* FrameQueue::Acquire(std::uint64_t generation) {
  std::unique_lock lock(mutex_);
  const auto freeSlot = [&] { return std::find(slots_.begin(), slots_.end(), Slot::Free); };
  // A generation ahead of the queue's keeps waiting even with free buffers, until Restart catches
  // up; an older one wakes at once to be refused.
  changed_.wait(lock, [&] {
    return closed_ || generation < generation_ || (generation == generation_ && freeSlot() != slots_.end());
  });
  if (closed_ || generation != generation_) return nullptr;
  const auto slot = freeSlot();
  *slot = Slot::Writing;
  writing_ = static_cast<int>(slot - slots_.begin());
  // The pointer stays valid without the lock because frames_ is never resized and a Writing slot
  // is not handed out again.
  return &frames_[static_cast<std::size_t>(writing_)];
}

void FrameQueue::Publish(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    if (writing_ < 0) return;
    const auto slot = static_cast<std::size_t>(writing_);
    writing_ = -1;
    if (generation != generation_ || finished_) {
      slots_[slot] = Slot::Free;
      return;
    }
    slots_[slot] = Slot::Ready;
    // The newest goes behind the ready ones, wrapping round: with 3 slots, head_ 2 and ready_ 1,
    // it lands at index 0.
    order_[static_cast<std::size_t>((head_ + ready_) % static_cast<int>(order_.size()))] =
        static_cast<int>(slot);
    ++ready_;
  }
  changed_.notify_all();
}

void FrameQueue::Finish(std::uint64_t generation, MediaPlayerErrorCode error, std::string reason) {
  {
    std::lock_guard lock(mutex_);
    if (generation != generation_) return;
    finished_ = true;
    error_ = error;
    reason_ = std::move(reason);
  }
  changed_.notify_all();
}

void FrameQueue::Restart(std::uint64_t generation) {
  {
    std::lock_guard lock(mutex_);
    for (Slot& slot : slots_) {
      // A slot in Writing is left alone, as the producer may still be filling it; Publish frees it
      // when it finds its generation over.
      if (slot == Slot::Ready) slot = Slot::Free;
    }
    head_ = 0;
    ready_ = 0;
    generation_ = generation;
    finished_ = false;
    error_ = MediaPlayerErrorCode::None;
    reason_.clear();
  }
  changed_.notify_all();
}

const VideoFrame* FrameQueue::Peek(int position) const {
  std::lock_guard lock(mutex_);
  if (position < 0 || position >= ready_) return nullptr;
  const int slot = order_[static_cast<std::size_t>((head_ + position) % static_cast<int>(order_.size()))];
  return &frames_[static_cast<std::size_t>(slot)];
}

void FrameQueue::Pop() {
  {
    std::lock_guard lock(mutex_);
    if (ready_ == 0) return;
    slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(head_)])] = Slot::Free;
    head_ = (head_ + 1) % static_cast<int>(order_.size());
    --ready_;
  }
  changed_.notify_all();
}

int FrameQueue::Ready() const {
  std::lock_guard lock(mutex_);
  return ready_;
}

bool FrameQueue::Finished() const {
  std::lock_guard lock(mutex_);
  return finished_;
}

MediaPlayerErrorCode FrameQueue::Error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

std::string FrameQueue::Reason() const {
  std::lock_guard lock(mutex_);
  return reason_;
}

bool FrameQueue::WaitFor(int count, std::chrono::milliseconds timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ReadyOrFinished(count); });
}

void FrameQueue::Close() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  changed_.notify_all();
}

bool FrameQueue::ReadyOrFinished(int count) const {
  // The count is capped at the number of buffers, since waiting for 10 frames from 4 buffers could
  // never succeed. Callers hold the mutex.
  return finished_ || ready_ >= std::min(count, static_cast<int>(frames_.size()));
}

}  // namespace Platform
