/*
 * Connects the chosen sound source to the shared feed: a start checks the format, applies it to
 * the feed and then starts the source, which updates pump while it runs. `running_` gates both
 * pumping and stopping, so repeated stops do nothing.
 */
#include "platform/recorder/AudioManager.h"

#include "engine/core/Log.h"
#include "platform/recorder/SdlMicrophoneSource.h"
#include "platform/recorder/SyntheticToneSource.h"

namespace Platform {

namespace {

constexpr int kMaxChannels = 2;

}  // namespace

AudioManager::AudioManager() = default;

AudioManager::~AudioManager() {
  Stop();
}

bool AudioManager::StartRunning() {
  // Stopped first, so the format is not changed under a running source.
  Stop();
  if (sampleRate_ <= 0 || channels_ <= 0 || channels_ > kMaxChannels) {
    Engine::Log::Warning("[AudioManager] Cannot record " + std::to_string(sampleRate_) + " Hz with " +
                         std::to_string(channels_) + " channels");
    return false;
  }
  feed_->SetFormat(sampleRate_, channels_);
  // The source is kept between runs: a microphone's sound system stays connected.
  if (!source_ || sourceInput_ != input_) {
    source_.reset();
    if (input_ == AudioInput::Tone) {
      source_ = std::make_unique<SyntheticToneSource>();
    } else {
      source_ = std::make_unique<SdlMicrophoneSource>();
    }
    sourceInput_ = input_;
  }
  std::string reason;
  if (!source_->Start(feed_, &reason)) {
    Engine::Log::Warning("[AudioManager] No sound from the " + std::string(EnumName(input_)) +
                         ", recordings get silence: " + reason);
    // The source is kept although `running_` stays false, so the next start with the same input
    // tries it again.
    return false;
  }
  running_ = true;
  Engine::Log::Info("[AudioManager] Recording from the " + source_->Describe() + " at " +
                    std::to_string(sampleRate_) + " Hz, " + std::to_string(channels_) + " channel(s)");
  return true;
}

void AudioManager::Stop() {
  if (!running_) return;
  source_->Stop();
  running_ = false;
}

void AudioManager::OnUpdate() {
  if (running_) source_->Pump();
}

void AudioManager::OnDestroy() {
  // Must precede the reset, since stopping a running source calls through `source_`.
  Stop();
  source_.reset();
}

}  // namespace Platform
