/*
 * Pairs a sample ring with two positions on one timeline: how far the input has written and how
 * far the take has read. A device push first asks the arrival timing what is missing, places that
 * much silence, then the block; a take empties the ring and pads with zeros. While samples are
 * held, `write_ - read_` equals the frames in the ring; when it is empty, `read_` may be ahead.
 * The public methods lock the mutex, which is not recursive, so the private ones rely on the
 * caller's lock.
 */
#include "platform/recorder/AudioFeed.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

constexpr std::size_t kSilenceFrames = 256;

}  // namespace

void AudioFeed::SetFormat(int sampleRate, int channels) {
  std::lock_guard lock(mutex_);
  sampleRate_ = std::max(1, sampleRate);
  channels_ = std::max(1, channels);
  // A whole number of frames, so dropping and wrapping keep the channels aligned: 4 s at 48000 Hz
  // in stereo is 384000 samples.
  ring_.assign(static_cast<std::size_t>(std::ceil(CapacitySeconds * sampleRate_)) * channels_, 0.0f);
  silence_.assign(kSilenceFrames * static_cast<std::size_t>(channels_), 0.0f);
  Reset();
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
  if (!held_) Place(samples);
}

void AudioFeed::PushAt(std::span<const float> samples, double arrivalSeconds) {
  std::lock_guard lock(mutex_);
  if (held_) return;
  const auto frames = static_cast<std::int64_t>(samples.size() / static_cast<std::size_t>(channels_));
  // The end position is given as if nothing were missing. When the timing reports a loss it has
  // already moved its own records by that amount, so `write_` must advance by exactly as much.
  const std::int64_t missing = timing_.MissingBefore(arrivalSeconds, write_ + frames);
  if (missing > 0) {
    PutSilence(missing);
    filled_ += missing;
  }
  Place(samples);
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
  // Counts the padding too. If 480 frames are wanted and 300 are held, `read_` ends 180 past
  // `write_`, and `Place` cuts the next 180 frames to arrive.
  read_ += static_cast<std::int64_t>(wanted / channels);
  const std::size_t held = count_ / channels;
  if (held > keepFrames) {
    const std::size_t excess = held - keepFrames;
    Drop(excess);
    // What is left moves up to the read position: the input runs ahead of the engine clock.
    write_ -= static_cast<std::int64_t>(excess);
    timing_.Shift(-static_cast<std::int64_t>(excess));
  }
  return real / channels;
}

std::size_t AudioFeed::Available() const {
  std::lock_guard lock(mutex_);
  return count_ / static_cast<std::size_t>(channels_);
}

std::int64_t AudioFeed::FilledFrames() const {
  std::lock_guard lock(mutex_);
  return filled_;
}

void AudioFeed::Clear() {
  std::lock_guard lock(mutex_);
  Reset();
  held_ = false;
}

void AudioFeed::Hold(bool held) {
  std::lock_guard lock(mutex_);
  // Repeating the current state does nothing, so a second release does not throw away the timing's
  // history.
  if (held_ == held) return;
  held_ = held;
  // The device's blocks did not stop coming: the time of the hold is no loss.
  if (!held) timing_.Reset(sampleRate_);
}

void AudioFeed::Place(std::span<const float> samples) {
  if (ring_.empty()) return;
  const std::size_t channels = static_cast<std::size_t>(channels_);
  std::size_t size = samples.size() / channels * channels;
  // Sound whose place the take has already read as silence has come too late.
  const std::int64_t late = std::min<std::int64_t>(std::max<std::int64_t>(read_ - write_, 0),
                                                   static_cast<std::int64_t>(size / channels));
  // With `read_` at 1000 and `write_` at 900, a block of 480 frames loses its first 100; the other
  // 380 are stored and `write_` ends at 1380.
  write_ += late;
  samples = samples.subspan(static_cast<std::size_t>(late) * channels);
  size -= static_cast<std::size_t>(late) * channels;
  // Only the newest part of an oversized block is kept, as much as fills the ring; the places
  // before it are skipped.
  if (size > ring_.size()) {
    const std::size_t skipped = (size - ring_.size()) / channels;
    Skip(static_cast<std::int64_t>(skipped));
    samples = samples.subspan(skipped * channels);
    size = ring_.size();
  }
  const std::size_t room = ring_.size() - count_;
  if (size > room) {
    // Nobody takes: the oldest sound goes, and the timeline with it.
    const std::size_t frames = (size - room) / channels;
    Drop(frames);
    read_ += static_cast<std::int64_t>(frames);
  }
  for (std::size_t i = 0; i < size; ++i) ring_[(head_ + count_ + i) % ring_.size()] = samples[i];
  count_ += size;
  write_ += static_cast<std::int64_t>(size / channels);
}

void AudioFeed::PutSilence(std::int64_t frames) {
  // Bounds the work for a long gap: silence beyond one ring's worth only moves the positions.
  const std::int64_t capacity = static_cast<std::int64_t>(ring_.size() / static_cast<std::size_t>(channels_));
  if (frames > capacity) {
    Skip(frames - capacity);
    frames = capacity;
  }
  while (frames > 0) {
    const std::size_t now = std::min<std::size_t>(kSilenceFrames, static_cast<std::size_t>(frames));
    Place(std::span<const float>(silence_.data(), now * static_cast<std::size_t>(channels_)));
    frames -= static_cast<std::int64_t>(now);
  }
}

// Sound of more places than the ring holds pushes everything held out: those places pass unstored.
void AudioFeed::Skip(std::int64_t frames) {
  Drop(count_ / static_cast<std::size_t>(channels_));
  write_ += frames;
  // The maximum keeps a take that is already further ahead from being sent back.
  read_ = std::max(read_, write_);
}

// Changes the ring alone. The caller must adjust the timeline to match: `Take` lowers `write_`,
// `Place` raises `read_`, `Skip` moves both.
void AudioFeed::Drop(std::size_t frames) {
  const std::size_t samples = std::min(count_, frames * static_cast<std::size_t>(channels_));
  if (samples == 0) return;
  head_ = (head_ + samples) % ring_.size();
  count_ -= samples;
}

// Leaves `held_` alone, so a hold outlasts `SetFormat`; `Clear` ends it separately.
void AudioFeed::Reset() {
  head_ = count_ = 0;
  read_ = write_ = filled_ = 0;
  timing_.Reset(sampleRate_);
}

}  // namespace Platform
