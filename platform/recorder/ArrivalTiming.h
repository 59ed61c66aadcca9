#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace Platform {

// Tells from the arrival times of a capture device's blocks when the device lost sound. Each block
// arrives some time after its last sample was captured: at least the device's own latency, more when
// the system was busy. The least lateness over a short window is therefore the device latency plus
// whatever sound went missing since the first block; once it has risen above the least lateness ever
// seen by more than a tolerance, that much sound was lost and silence belongs in its place. A burst of
// late blocks after a stall leaves the least lateness where it was, and while the blocks a stall held
// back still come faster than real time the lateness falls across the window, which is not judged until
// it stops: so a stall alone never pads.
// Used under the feed's lock; allocates nothing.
class ArrivalTiming {
 public:
  static constexpr double WindowSeconds = 0.3;
  static constexpr double ToleranceSeconds = 0.025;

  // Forgets every arrival.
  void Reset(int sampleRate);
  // A block that ends at stream position `end` (frames) arrived at `arrivalSeconds` (any steady
  // clock). Returns the frames of silence to put before the block; the stream's positions are taken
  // to move by that much.
  std::int64_t MissingBefore(double arrivalSeconds, std::int64_t end);
  // Positions of the stream moved by `frames` for another reason (sound dropped: negative), which
  // says nothing about the device.
  void Shift(std::int64_t frames);

 private:
  struct Arrival {
    double seconds = 0.0;
    double lateness = 0.0;  // frames: the arrival time in frames minus the block's end position
  };
  static constexpr std::size_t Capacity = 128;

  double WindowLeast(double now);
  void MoveArrivals(double frames);

  double rate_ = 48'000.0;
  std::array<Arrival, Capacity> arrivals_{};
  std::size_t first_ = 0;
  std::size_t count_ = 0;
  bool any_ = false;
  double firstSeconds_ = 0.0;
  double least_ = 0.0;  // the least lateness since the reset
};

}  // namespace Platform
