#pragma once

#include <cstdint>
#include <vector>

#include "platform/recorder/AudioSource.h"

namespace Platform {

// A sine tone made from the engine clock: once per frame, exactly the samples of the time that passed
// since the start, so a take on a stepped clock gets as much sound as it has pictures. Stands in for
// the microphone in headless runs and tests. Main thread only.
class SyntheticToneSource : public AudioSource {
 public:
  static constexpr double Frequency = 440.0;
  static constexpr float Amplitude = 0.25f;

  bool Start(std::shared_ptr<AudioFeed> feed, std::string* error) override;
  void Stop() override;
  void Pump() override;
  std::string Describe() const override { return "tone"; }

 private:
  std::shared_ptr<AudioFeed> feed_;
  double startSeconds_ = 0.0;
  std::int64_t produced_ = 0;  // frames pushed since the start
  std::vector<float> chunk_;
};

}  // namespace Platform
