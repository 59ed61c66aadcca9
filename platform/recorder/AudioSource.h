#pragma once

#include <memory>
#include <string>

#include "platform/recorder/AudioFeed.h"

namespace Platform {

// One audio input behind the audio manager: it fills a feed in the feed's format while it runs.
// Start and Stop on the main thread.
class AudioSource {
 public:
  virtual ~AudioSource() = default;

  // Begins filling `feed`; false, with the reason, when the input cannot be had.
  virtual bool Start(std::shared_ptr<AudioFeed> feed, std::string* error) = 0;
  // Ends the input; nothing is pushed after it returns.
  virtual void Stop() = 0;
  // Once per engine frame on the main thread, for an input made from engine time.
  virtual void Pump() {}
  // For log lines, such as "microphone (pulseaudio)".
  virtual std::string Describe() const = 0;
};

}  // namespace Platform
