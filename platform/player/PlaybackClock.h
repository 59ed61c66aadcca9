#pragma once

namespace Platform {

// Where playback stands, in seconds of the media, read against the engine's clock: it runs from a
// position at a moment and holds its position while stopped. Whoever owns it passes the engine time,
// so stepped runs play frame-exact.
class PlaybackClock {
 public:
  // Runs from `position` at `now`.
  void Start(double now, double position);
  // Holds the position reached at `now`.
  void Stop(double now);
  // Holds `position`.
  void Set(double position);
  double Position(double now) const;
  bool Running() const { return running_; }

 private:
  bool running_ = false;
  double position_ = 0.0;  // held, or at startedAt_ while running
  double startedAt_ = 0.0;
};

}  // namespace Platform
