#pragma once

#include <cstdint>
#include <string>

#include "platform/recorder/AudioSource.h"

namespace Platform {

// The default capture device through SDL2's audio capture. SDL converts what the device gives to the
// feed's rate and channel count; its capture thread pushes each block into the feed with the time it
// arrived, so sound the device loses under load becomes silence in its place. The device is open only
// between Start and Stop (the microphone is in use only while something records); SDL's audio stays
// initialised for the source's life. A machine without a microphone (or without a sound server)
// refuses the start with SDL's reason.
class SdlMicrophoneSource : public AudioSource {
 public:
  ~SdlMicrophoneSource() override;

  bool Start(std::shared_ptr<AudioFeed> feed, std::string* error) override;
  void Stop() override;
  std::string Describe() const override;

 private:
  static void Capture(void* self, std::uint8_t* bytes, int length);

  std::shared_ptr<AudioFeed> feed_;
  std::uint32_t device_ = 0;
  bool subsystem_ = false;
  std::string driver_;
};

}  // namespace Platform
