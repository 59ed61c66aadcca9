#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/player/AudioRing.h"

namespace Platform {

// The player's sound through SDL2's default playback device. SDL converts the ring's format to what
// the device takes; its audio thread reads the ring at the sound due by the video's clock, which the
// main thread hands over every frame. A machine without a sound device refuses the open with SDL's
// reason, and the picture plays alone. Main thread, apart from the device's callback.
class AudioOutput {
 public:
  AudioOutput() = default;
  ~AudioOutput();
  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

  // Starts playing from `ring` (silence until the clock runs); false, with the reason, when there is
  // no sound device to be had.
  bool Open(std::shared_ptr<AudioRing> ring, std::string* error);
  void Close();
  bool IsOpen() const { return device_ != 0; }
  // Where the video's clock stands now, and whether it runs.
  void SetClock(double seconds, bool running);

 private:
  static void Fill(void* self, std::uint8_t* bytes, int length);
  double DueSeconds(bool* running) const;

  std::shared_ptr<AudioRing> ring_;
  std::uint32_t device_ = 0;
  double latencySeconds_ = 0.0;  // one device buffer: what is filled now is heard that much later
  mutable std::mutex clockMutex_;
  double clockSeconds_ = 0.0;
  bool clockRunning_ = false;
  std::chrono::steady_clock::time_point clockSetAt_;
};

}  // namespace Platform
