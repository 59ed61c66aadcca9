#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace Platform {

// Sound decoded ahead of playback, on the media's timeline: interleaved float samples in a ring of a
// couple of seconds, allocated when the format is set. The decoder pushes from its thread and never
// waits (beyond the capacity the oldest sound goes); the sound device reads from its own. Reads follow
// the video's clock: sound that is late is dropped and sound that is early waits behind silence, once
// they are apart by more than Tolerance, so small jitter never cuts the sound. Frames belong to a
// generation (one per seek), as the picture's do. Any thread.
class AudioRing {
 public:
  static constexpr double CapacitySeconds = 2.0;
  static constexpr double ToleranceSeconds = 0.04;

  // Forgets what is held.
  void SetFormat(int sampleRate, int channels);
  int SampleRate() const;
  int Channels() const;

  // Empties the ring; only `generation` is taken from now on.
  void Restart(std::uint64_t generation);
  // Whole frames (one sample per channel) whose first one plays at `seconds`. A gap to the sound held
  // becomes silence, an overlap is cut from the new sound.
  void Push(std::uint64_t generation, double seconds, std::span<const float> samples);
  // Fills `out` (whole frames) with the sound due from `seconds` on, silence where there is none;
  // returns the frames of real sound.
  std::size_t Read(std::span<float> out, double seconds);
  // Frames held.
  std::size_t Available() const;

 private:
  std::size_t CapacityFrames() const { return ring_.size() / static_cast<std::size_t>(channels_); }
  double EndSeconds() const;
  void Append(std::span<const float> samples);
  void AppendSilence(std::size_t frames);
  void Drop(std::size_t frames);

  mutable std::mutex mutex_;
  int sampleRate_ = 48'000;
  int channels_ = 1;
  std::vector<float> ring_;
  std::size_t head_ = 0;   // first sample held
  std::size_t count_ = 0;  // samples held
  double headSeconds_ = 0.0;
  std::uint64_t generation_ = 0;
};

}  // namespace Platform
