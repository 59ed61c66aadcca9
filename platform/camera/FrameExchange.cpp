/*
 * Hands frames over by swapping buffer indices under one mutex, so no pixels are copied. The
 * producer fills its buffer outside the lock, which works because only Publish changes writing_.
 */
#include "platform/camera/FrameExchange.h"

#include <utility>

namespace Platform {

CameraFrame& FrameExchange::BeginWrite() {
  std::lock_guard lock(mutex_);
  return buffers_[static_cast<std::size_t>(writing_)];
}

void FrameExchange::Publish() {
  std::lock_guard lock(mutex_);
  // Starting from writing_ 0 and third_ 2, one Publish makes them 2 and 0; another before
  // TakeNewest swaps them back and counts one drop.
  if (thirdReady_) ++dropped_;
  std::swap(writing_, third_);
  thirdReady_ = true;
  ++published_;
}

void FrameExchange::ReportLost(std::string reason) {
  std::lock_guard lock(mutex_);
  // The first reason stands until TakeLost empties it.
  if (!lost_) lost_ = std::move(reason);
}

const CameraFrame* FrameExchange::TakeNewest() {
  std::lock_guard lock(mutex_);
  if (!thirdReady_) return nullptr;
  std::swap(held_, third_);
  thirdReady_ = false;
  return &buffers_[static_cast<std::size_t>(held_)];
}

std::optional<std::string> FrameExchange::TakeLost() {
  std::lock_guard lock(mutex_);
  return std::exchange(lost_, std::nullopt);
}

void FrameExchange::Clear() {
  std::lock_guard lock(mutex_);
  thirdReady_ = false;
}

std::uint64_t FrameExchange::Published() const {
  std::lock_guard lock(mutex_);
  return published_;
}

std::uint64_t FrameExchange::Dropped() const {
  std::lock_guard lock(mutex_);
  return dropped_;
}

}  // namespace Platform
