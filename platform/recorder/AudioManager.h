#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "platform/recorder/AudioFeed.h"
#include "platform/recorder/AudioSource.h"
#include "platform/recorder/RecorderTypes.h"

namespace Platform {

// The audio input a recorder takes its sound from: the microphone, or the tone for headless runs and
// tests. Main thread only; the captured sound waits in Feed(), shared with the takes that record it, so
// a take never reads from an input that has gone. An input that cannot be had (no microphone) is
// logged; takes then record silence.
class AudioManager : public Engine::Component {
 public:
  // Before every other component, so the tone covers the frame's time when a take reads it.
  static constexpr int ExecutionOrder = -300;

  AudioManager();
  ~AudioManager() override;

  // Read at the next start.
  AudioInput Input() const { return input_; }
  void SetInput(AudioInput input) { input_ = input; }
  int SampleRate() const { return sampleRate_; }
  void SetSampleRate(int rate) { sampleRate_ = rate; }
  int ChannelCount() const { return channels_; }
  void SetChannelCount(int channels) { channels_ = channels; }

  // Opens the input (again, when it runs) and begins filling an emptied feed in the set format; false,
  // with a warning, when the input cannot be had.
  bool StartRunning();
  // Ends the input: whatever records from the feed gets silence from now on.
  void Stop();
  bool IsRunning() const { return running_; }

  const std::shared_ptr<AudioFeed>& Feed() const { return feed_; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  AudioInput input_ = AudioInput::Microphone;
  int sampleRate_ = 48'000;
  int channels_ = 1;
  bool running_ = false;
  std::unique_ptr<AudioSource> source_;
  AudioInput sourceInput_ = AudioInput::Microphone;  // what source_ is
  std::shared_ptr<AudioFeed> feed_ = std::make_shared<AudioFeed>();
};

}  // namespace Platform
