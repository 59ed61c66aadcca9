/*
 * Buffer indices go round in a circle under one mutex: from the free list to the main thread, into
 * the ring with the output frames they fill, on to the worker, and back through Done. Pixels are
 * written and read outside the lock, which works because an index has one holder at a time. wake_
 * rouses the worker, room_ a main thread waiting for space.
 */
#include "platform/recorder/TakeQueue.h"

namespace Platform {

TakeQueue::TakeQueue(int capacity, std::size_t pictureBytes)
    : pictureBytes_(pictureBytes), ring_(static_cast<std::size_t>(capacity)) {
  // Capacity 2 makes three buffers and the free list 2, 1, 0; indices are taken from the back, so
  // buffer 0 goes out first.
  for (int i = 0; i <= capacity; ++i) {
    buffers_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(pictureBytes));
    free_.push_back(capacity - i);
  }
}

std::span<std::uint8_t> TakeQueue::BeginPicture() {
  std::lock_guard lock(mutex_);
  // A second call without a submit in between gets the same buffer again, so none is lost.
  if (begun_ < 0) {
    if (count_ == ring_.size() || free_.empty() || sealed_ || writingEnded_) return {};
    begun_ = free_.back();
    free_.pop_back();
  }
  return {buffers_[static_cast<std::size_t>(begun_)].get(), pictureBytes_};
}

void TakeQueue::SubmitPicture(std::int64_t first, std::int64_t count) {
  {
    std::lock_guard lock(mutex_);
    if (begun_ < 0) return;
    // With three slots, head 2 and count 2, the item lands in slot (2 + 2) % 3 = 1.
    ring_[(head_ + count_) % ring_.size()] = Item{begun_, first, count};
    ++count_;
    begun_ = -1;
  }
  wake_.notify_one();
}

bool TakeQueue::SubmitRepeat(std::int64_t first, std::int64_t count) {
  {
    std::lock_guard lock(mutex_);
    if (count_ == ring_.size() || sealed_ || writingEnded_) return false;
    ring_[(head_ + count_) % ring_.size()] = Item{-1, first, count};
    ++count_;
  }
  wake_.notify_one();
  return true;
}

void TakeQueue::SetAudioEnd(std::int64_t samples) {
  {
    std::lock_guard lock(mutex_);
    if (sealed_ || samples <= audioEnd_) return;
    audioEnd_ = samples;
  }
  wake_.notify_one();
}

void TakeQueue::Seal(std::int64_t endSamples, bool keepFragment) {
  {
    std::lock_guard lock(mutex_);
    if (sealed_) return;
    sealed_ = true;
    keepFragment_ = keepFragment;
    audioEnd_ = endSamples;
    // A buffer given out but not submitted returns to the free list, and a late SubmitPicture then
    // does nothing.
    if (begun_ >= 0) {
      free_.push_back(begun_);
      begun_ = -1;
    }
  }
  wake_.notify_one();
}

std::size_t TakeQueue::Queued() const {
  std::lock_guard lock(mutex_);
  return count_;
}

bool TakeQueue::WritingEnded() const {
  std::lock_guard lock(mutex_);
  return writingEnded_;
}

TakeQueue::Work TakeQueue::Wait() {
  std::unique_lock lock(mutex_);
  // Audio wakes the worker only when its end has moved since the last Work. Once sealed, the wait
  // returns at once, so the worker can drain the ring down to an empty Work.
  wake_.wait(lock, [&] { return count_ > 0 || sealed_ || audioEnd_ > audioSeen_; });
  Work work;
  if (count_ > 0) {
    work.item = ring_[head_];
    head_ = (head_ + 1) % ring_.size();
    --count_;
  }
  audioSeen_ = audioEnd_;
  work.audioEnd = audioEnd_;
  work.sealed = sealed_;
  return work;
}

std::span<const std::uint8_t> TakeQueue::Picture(int buffer) const {
  return {buffers_[static_cast<std::size_t>(buffer)].get(), pictureBytes_};
}

void TakeQueue::Done(const Item& item) {
  if (item.buffer < 0) return;
  {
    std::lock_guard lock(mutex_);
    free_.push_back(item.buffer);
  }
  room_.notify_all();
}

void TakeQueue::EndWriting() {
  {
    std::lock_guard lock(mutex_);
    writingEnded_ = true;
  }
  room_.notify_all();
}

bool TakeQueue::WaitForRoom(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // True also comes back once the take is sealed or its writing has ended, so the caller must
  // still check what BeginPicture returns.
  return room_.wait_for(lock, limit, [&] {
    return writingEnded_ || sealed_ || begun_ >= 0 || (count_ < ring_.size() && !free_.empty());
  });
}

bool TakeQueue::KeepFragment() const {
  std::lock_guard lock(mutex_);
  return keepFragment_;
}

}  // namespace Platform
