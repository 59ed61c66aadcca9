#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/recorder/ArrivalTiming.h"

namespace Platform {

// Sound an audio input captured that no take has taken yet: interleaved float samples in a ring of a
// few seconds, allocated when the format is set. The input pushes from its own thread (the sound
// device's, or the main thread for the tone); the recorder's worker takes. Every frame of sound has a
// place in the take's timeline, counted from the last Clear: pushes follow each other, and a device's
// push carries its arrival time, so sound the device lost is replaced by silence instead of pulling
// what follows early. The take reads in time order: where the input has nothing yet, it gets silence,
// and sound arriving after its place was read is dropped, so a late input never shifts the sound
// against the picture either. Sound piled up beyond what the take keeps in hand is dropped, oldest
// first, so an input clock running faster than the engine's cannot. Any thread.
class AudioFeed {
 public:
  static constexpr double CapacitySeconds = 4.0;

  // Forgets the sound it has. A hold stays: an input restarted under a paused take is still kept out.
  void SetFormat(int sampleRate, int channels);
  int SampleRate() const;
  int Channels() const;

  // Whole frames (one sample per channel) only, placed right after the previous push; beyond the
  // capacity the oldest go.
  void Push(std::span<const float> samples);
  // As Push, for a device block that arrived at `arrivalSeconds` on a steady clock (the same clock for
  // every push): when blocks arrive later than the sound before them accounts for, the sound lost in
  // between becomes silence first.
  void PushAt(std::span<const float> samples, double arrivalSeconds);
  // Fills `out` (whole frames) with the sound of the next places of the timeline, silence where there
  // is none; then drops the oldest of what is left beyond `keepFrames`. Returns the frames of real
  // sound.
  std::size_t Take(std::span<float> out, std::size_t keepFrames);
  // Frames held.
  std::size_t Available() const;
  // Frames of silence put in for sound a device lost, since the last Clear.
  std::int64_t FilledFrames() const;
  // Empties the feed; the timeline starts again here.
  void Clear();
  // Held (a paused take): pushes are dropped and the timeline stands still, so what was captured
  // before the hold is followed by what comes after it. Clear ends a hold.
  void Hold(bool held);

 private:
  void Place(std::span<const float> samples);
  void PutSilence(std::int64_t frames);
  void Skip(std::int64_t frames);
  void Drop(std::size_t frames);
  void Reset();

  mutable std::mutex mutex_;
  int sampleRate_ = 48'000;
  int channels_ = 1;
  std::vector<float> ring_;
  // Zeros in whole frames: the silence PutSilence places.
  std::vector<float> silence_;
  std::size_t head_ = 0;    // first sample held: the one at the read position
  std::size_t count_ = 0;   // samples held
  std::int64_t read_ = 0;   // frames of the timeline the take has read
  std::int64_t write_ = 0;  // frames of the timeline the input has filled
  std::int64_t filled_ = 0;
  bool held_ = false;
  ArrivalTiming timing_;
};

}  // namespace Platform
