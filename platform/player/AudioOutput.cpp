/*
 * Plays the sound of a shared ring through an SDL device that pulls it on SDL's own thread.
 * SetClock stores the clock with the moment it was handed over, and Fill, the device's callback,
 * asks DueSeconds to carry that reading forward and reads the ring there. Only the clock fields
 * are guarded by clockMutex_; ring_ and latencySeconds_ are set before the device starts and stay
 * put until it is closed.
 */
#include "platform/player/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <span>

namespace Platform {

namespace {

constexpr Uint16 kDeviceFrames = 1024;  // about 21 ms at 48 kHz, well inside the sync tolerance

}  // namespace

AudioOutput::~AudioOutput() {
  Close();
}

bool AudioOutput::Open(std::shared_ptr<AudioRing> ring, std::string* error) {
  Close();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound system: ") + SDL_GetError();
    return false;
  }
  ring_ = std::move(ring);
  SDL_AudioSpec wanted{};
  wanted.freq = ring_->SampleRate();
  wanted.format = AUDIO_F32SYS;
  wanted.channels = static_cast<Uint8>(ring_->Channels());
  wanted.samples = kDeviceFrames;
  wanted.callback = &AudioOutput::Fill;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // With no format changes allowed (the last 0), SDL converts behind the callback, so Fill can
  // count on floats at the ring's own rate and channels. The device starts paused.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    if (error) *error = std::string("no sound device: ") + SDL_GetError();
    ring_.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  latencySeconds_ = static_cast<double>(obtained.samples) / std::max(obtained.freq, 1);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

// device_ doubles as the open flag, so closing twice does nothing. The device goes before the ring
// because Fill uses ring_ without a lock.
void AudioOutput::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // returns once the audio thread has left the callback
  device_ = 0;
  ring_.reset();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::SetClock(double seconds, bool running) {
  std::lock_guard lock(clockMutex_);
  clockSeconds_ = seconds;
  clockRunning_ = running;
  clockSetAt_ = std::chrono::steady_clock::now();
}

double AudioOutput::DueSeconds(bool* running) const {
  std::lock_guard lock(clockMutex_);
  *running = clockRunning_;
  if (!clockRunning_) return clockSeconds_;
  // The clock moved on since the last frame handed it over.
  const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - clockSetAt_).count();
  // A clock set to 10.0 s, 5 ms ago, with a latency of 0.021 s asks for the sound at 10.026 s.
  return clockSeconds_ + since + latencySeconds_;
}

void AudioOutput::Fill(void* self, std::uint8_t* bytes, int length) {
  auto* output = static_cast<AudioOutput*>(self);
  const std::span<float> out(reinterpret_cast<float*>(bytes),
                             static_cast<std::size_t>(length) / sizeof(float));
  bool running = false;
  const double due = output->DueSeconds(&running);
  // A stopped clock leaves the ring unread, since Read would use up the sound needed on resuming.
  if (running) {
    output->ring_->Read(out, due);
  } else {
    std::fill(out.begin(), out.end(), 0.0f);
  }
}

}  // namespace Platform
