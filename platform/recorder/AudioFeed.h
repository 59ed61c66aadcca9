#pragma once

#include <cstddef>
#include <mutex>
#include <span>
#include <vector>

namespace Platform {

// Sound an audio input captured that no take has taken yet: interleaved float samples in a ring of a
// few seconds, allocated when the format is set. The input pushes from its own thread (the sound
// device's, or the main thread for the tone); the recorder's worker takes. Where the input has less
// than a take asks for, the take gets silence, so a gap in the input never shifts the sound against the
// picture; sound piled up beyond what the take keeps in hand is dropped, oldest first, so an input
// clock running faster than the engine's cannot either. Any thread.
class AudioFeed {
 public:
  static constexpr double CapacitySeconds = 4.0;

  // Forgets what is held.
  void SetFormat(int sampleRate, int channels);
  int SampleRate() const;
  int Channels() const;

  // Whole frames (one sample per channel) only; beyond the capacity the oldest go.
  void Push(std::span<const float> samples);
  // Fills `out` (whole frames) with the oldest sound, silence after it; then drops the oldest of what is
  // left beyond `keepFrames`. Returns the frames of real sound.
  std::size_t Take(std::span<float> out, std::size_t keepFrames);
  // Frames held.
  std::size_t Available() const;
  void Clear();

 private:
  void Drop(std::size_t frames);

  mutable std::mutex mutex_;
  int sampleRate_ = 48'000;
  int channels_ = 1;
  std::vector<float> ring_;
  std::size_t head_ = 0;   // first sample held
  std::size_t count_ = 0;  // samples held
};

}  // namespace Platform
