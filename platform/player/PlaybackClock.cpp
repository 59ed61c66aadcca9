/*
 * Stores a position and its starting moment and derives the running position on demand, so nothing
 * needs ticking.
 */
#include "platform/player/PlaybackClock.h"

namespace Platform {

void PlaybackClock::Start(double now, double position) {
  running_ = true;
  position_ = position;
  startedAt_ = now;
}

void PlaybackClock::Stop(double now) {
  // Must precede clearing running_, or the time run since the start would be lost.
  position_ = Position(now);
  running_ = false;
}

void PlaybackClock::Set(double position) {
  position_ = position;
  running_ = false;
}

double PlaybackClock::Position(double now) const {
  return running_ ? position_ + (now - startedAt_) : position_;
}

}  // namespace Platform
