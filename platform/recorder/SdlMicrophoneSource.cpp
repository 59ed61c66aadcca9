#include "platform/recorder/SdlMicrophoneSource.h"

#include <SDL.h>

#include <chrono>
#include <span>

#include "platform/permissions/Permissions.h"

namespace Platform {

namespace {

constexpr Uint16 kDeviceFrames = 1024;  // about 21 ms at 48 kHz: well inside what a take keeps in hand

}  // namespace

SdlMicrophoneSource::~SdlMicrophoneSource() {
  Stop();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMicrophoneSource::Start(std::shared_ptr<AudioFeed> feed, std::string* error) {
  Stop();
  // Connecting to the sound server takes tens of milliseconds: once per source, not at every take.
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = std::string("no sound system: ") + SDL_GetError();
      return false;
    }
    subsystem_ = true;
  }
  feed_ = std::move(feed);
  SDL_AudioSpec wanted{};
  wanted.freq = feed_->SampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(feed_->Channels());
  wanted.samples = kDeviceFrames;
  wanted.callback = &SdlMicrophoneSource::Capture;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  device_ = SDL_OpenAudioDevice(nullptr, 1, &wanted, &obtained, 0);
  if (device_ == 0) {
    if (error) *error = std::string("no microphone: ") + SDL_GetError();
    // A capture device is there but would not open: the desktop's refused microphone permission.
    if (SDL_GetNumAudioDevices(1) > 0)
      Permissions::ReportDeviceUnavailable("android.permission.RECORD_AUDIO");
    feed_.reset();
    return false;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  driver_ = driver ? driver : "";
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlMicrophoneSource::Stop() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once the capture thread has left the callback
  device_ = 0;
  feed_.reset();
}

std::string SdlMicrophoneSource::Describe() const {
  return driver_.empty() ? "microphone" : "microphone (" + driver_ + ")";
}

void SdlMicrophoneSource::Capture(void* self, std::uint8_t* bytes, int length) {
  auto* source = static_cast<SdlMicrophoneSource*>(self);
  const auto* samples = reinterpret_cast<const float*>(bytes);
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  source->feed_->PushAt(std::span<const float>(samples, static_cast<std::size_t>(length) / sizeof(float)),
                        now);
}

}  // namespace Platform
