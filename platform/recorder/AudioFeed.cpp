#include "platform/recorder/AudioFeed.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AudioFeed::SetFormat(int sampleRate, int channels) {
  std::lock_guard lock(mutex_);
  sampleRate_ = std::max(1, sampleRate);
  channels_ = std::max(1, channels);
  ring_.assign(static_cast<std::size_t>(std::ceil(CapacitySeconds * sampleRate_)) * channels_, 0.0f);
  head_ = count_ = 0;
}

int AudioFeed::SampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

int AudioFeed::Channels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

void AudioFeed::Push(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  if (ring_.empty()) return;
  const std::size_t channels = static_cast<std::size_t>(channels_);
  std::size_t size = samples.size() / channels * channels;
  if (size > ring_.size()) {
    samples = samples.subspan(size - ring_.size());
    size = ring_.size();
  }
  const std::size_t room = ring_.size() - count_;
  if (size > room) Drop((size - room) / channels);
  for (std::size_t i = 0; i < size; ++i) ring_[(head_ + count_ + i) % ring_.size()] = samples[i];
  count_ += size;
}

std::size_t AudioFeed::Take(std::span<float> out, std::size_t keepFrames) {
  std::lock_guard lock(mutex_);
  const std::size_t channels = static_cast<std::size_t>(channels_);
  const std::size_t wanted = out.size() / channels * channels;
  const std::size_t real = std::min(wanted, count_);
  for (std::size_t i = 0; i < real; ++i) out[i] = ring_[(head_ + i) % ring_.size()];
  std::fill(out.begin() + static_cast<std::ptrdiff_t>(real), out.end(), 0.0f);
  if (real > 0) {
    head_ = (head_ + real) % ring_.size();
    count_ -= real;
  }
  const std::size_t held = count_ / channels;
  if (held > keepFrames) Drop(held - keepFrames);
  return real / channels;
}

std::size_t AudioFeed::Available() const {
  std::lock_guard lock(mutex_);
  return count_ / static_cast<std::size_t>(channels_);
}

void AudioFeed::Clear() {
  std::lock_guard lock(mutex_);
  head_ = count_ = 0;
}

void AudioFeed::Drop(std::size_t frames) {
  const std::size_t samples = std::min(count_, frames * static_cast<std::size_t>(channels_));
  if (samples == 0) return;
  head_ = (head_ + samples) % ring_.size();
  count_ -= samples;
}

}  // namespace Platform
