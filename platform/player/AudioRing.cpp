/*
 * Keeps interleaved samples in a circular buffer where headSeconds_ is the time of the sample at
 * head_, and the other times follow from the count and the rate. Push fits new sound to the end of
 * what is held, and Read fits what is held to the time asked for. Both leave the moving of head,
 * count and time to Drop, so the three stay in step. The public methods take the mutex; the
 * private helpers expect it to be held already.
 */
#include "platform/player/AudioRing.h"

#include <algorithm>
#include <cmath>

namespace Platform {

void AudioRing::SetFormat(int sampleRate, int channels) {
  std::lock_guard lock(mutex_);
  sampleRate_ = std::max(sampleRate, 1);
  channels_ = std::max(channels, 1);
  // The size is a whole number of frames: 48000 Hz in stereo gives 96000 frames, or 192000 floats.
  ring_.assign(static_cast<std::size_t>(CapacitySeconds * sampleRate_) * static_cast<std::size_t>(channels_),
               0.0f);
  head_ = 0;
  count_ = 0;
  headSeconds_ = 0.0;
}

int AudioRing::SampleRate() const {
  std::lock_guard lock(mutex_);
  return sampleRate_;
}

int AudioRing::Channels() const {
  std::lock_guard lock(mutex_);
  return channels_;
}

void AudioRing::Restart(std::uint64_t generation) {
  std::lock_guard lock(mutex_);
  generation_ = generation;
  head_ = 0;
  count_ = 0;
  headSeconds_ = 0.0;
}

void AudioRing::Push(std::uint64_t generation, double seconds, std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  const auto channels = static_cast<std::size_t>(channels_);
  // Before SetFormat the ring has no storage, and the index arithmetic would divide by zero.
  if (generation != generation_ || ring_.empty()) return;
  samples = samples.first(samples.size() - samples.size() % channels);
  // An empty ring has no end to compare with, so the new sound sets the time afresh.
  if (count_ == 0) {
    headSeconds_ = seconds;
    Append(samples);
    return;
  }
  const double gap = seconds - EndSeconds();
  // At 48000 Hz, sound for 1.1 s after an end at 1.0 s puts 4800 silent frames between. Within the
  // tolerance the samples are simply joined on and their own time is ignored.
  if (gap > ToleranceSeconds) {
    AppendSilence(std::min(static_cast<std::size_t>(std::lround(gap * sampleRate_)), CapacityFrames()));
  } else if (gap < -ToleranceSeconds) {
    // Sound for 0.9 s against an end at 1.0 s loses its first 4800 frames, or all of them if it is
    // shorter.
    const std::size_t overlap =
        std::min(static_cast<std::size_t>(std::lround(-gap * sampleRate_)), samples.size() / channels);
    samples = samples.subspan(overlap * channels);
  }
  Append(samples);
}

std::size_t AudioRing::Read(std::span<float> out, double seconds) {
  std::lock_guard lock(mutex_);
  const auto channels = static_cast<std::size_t>(channels_);
  const std::size_t frames = out.size() / channels;
  std::fill(out.begin(), out.end(), 0.0f);
  if (count_ == 0) return 0;
  const double early = headSeconds_ - seconds;
  std::size_t written = 0;
  // With the head at 1.0 s and 1.1 s asked for at 48000 Hz, early is -0.1 and 4800 frames go. The
  // other way round, the silence is limited to this buffer, and the held sound waits for a later
  // read.
  if (early < -ToleranceSeconds) {
    Drop(std::min(static_cast<std::size_t>(std::lround(-early * sampleRate_)), count_ / channels));
  } else if (early > ToleranceSeconds) {
    written = std::min(static_cast<std::size_t>(std::lround(early * sampleRate_)), frames);
  }
  const std::size_t real = std::min(frames - written, count_ / channels);
  for (std::size_t i = 0; i < real * channels; ++i) {
    out[written * channels + i] = ring_[(head_ + i) % ring_.size()];
  }
  Drop(real);
  return real;
}

std::size_t AudioRing::Available() const {
  std::lock_guard lock(mutex_);
  return count_ / static_cast<std::size_t>(channels_);
}

double AudioRing::EndSeconds() const {
  return headSeconds_ + static_cast<double>(count_ / static_cast<std::size_t>(channels_)) / sampleRate_;
}

void AudioRing::Append(std::span<const float> samples) {
  const auto channels = static_cast<std::size_t>(channels_);
  if (samples.size() > ring_.size()) {
    // More than the ring holds: only its end is kept, at its own place on the timeline.
    const std::size_t skipped = (samples.size() - ring_.size()) / channels;
    // Drop moves the time past the old frames first, then the skipped ones are added, so the kept
    // end has its right time.
    Drop(count_ / channels);
    headSeconds_ += static_cast<double>(skipped) / sampleRate_;
    samples = samples.subspan(skipped * channels);
  }
  const std::size_t room = ring_.size() - count_;
  // Only the shortfall is dropped: with room for 1000 samples, 2000 stereo samples push out 500
  // frames.
  if (samples.size() > room) Drop((samples.size() - room) / channels);
  for (const float sample : samples) ring_[(head_ + count_++) % ring_.size()] = sample;
}

void AudioRing::AppendSilence(std::size_t frames) {
  const std::size_t samples = frames * static_cast<std::size_t>(channels_);
  const std::size_t room = ring_.size() - count_;
  if (samples > room) Drop((samples - room) / static_cast<std::size_t>(channels_));
  for (std::size_t i = 0; i < samples; ++i) ring_[(head_ + count_++) % ring_.size()] = 0.0f;
}

void AudioRing::Drop(std::size_t frames) {
  const std::size_t samples = std::min(frames * static_cast<std::size_t>(channels_), count_);
  head_ = (head_ + samples) % ring_.size();
  count_ -= samples;
  headSeconds_ += static_cast<double>(samples / static_cast<std::size_t>(channels_)) / sampleRate_;
}

}  // namespace Platform
