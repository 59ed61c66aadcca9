/*
 * Makes a sine tone whose length follows the engine's unscaled clock. Start notes the time, and
 * each Pump pushes the frames that have come due since, with produced_ counting those already
 * sent.
 */
#include "platform/recorder/SyntheticToneSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"

namespace Platform {

namespace {

constexpr std::int64_t kChunkFrames = 4096;

}  // namespace

bool SyntheticToneSource::Start(std::shared_ptr<AudioFeed> feed, std::string*) {
  feed_ = std::move(feed);
  startSeconds_ = Engine::Time::UnscaledSinceStartAsDouble();
  produced_ = 0;
  chunk_.resize(static_cast<std::size_t>(kChunkFrames * feed_->Channels()));
  return true;
}

void SyntheticToneSource::Stop() {
  feed_.reset();
}

void SyntheticToneSource::Pump() {
  if (!feed_) return;
  const int rate = feed_->SampleRate();
  const int channels = feed_->Channels();
  const double elapsed = Engine::Time::UnscaledSinceStartAsDouble() - startSeconds_;
  // Counted from the start, not from the last call, so rounding does not add up: at 48000 Hz, 0.5
  // s makes 24000 frames due, and with 23200 sent, 800 follow.
  const std::int64_t due = std::llround(elapsed * rate);
  while (produced_ < due) {
    // A long gap is sent in pieces that fit chunk_: 10000 frames go as 4096, 4096 and 1808.
    const std::int64_t frames = std::min(kChunkFrames, due - produced_);
    for (std::int64_t i = 0; i < frames; ++i) {
      // The phase comes from the sample's index, so the tone is the same however the frames fall.
      const double t = static_cast<double>(produced_ + i) / rate;
      const auto value = static_cast<float>(Amplitude * std::sin(2.0 * std::numbers::pi * Frequency * t));
      for (int c = 0; c < channels; ++c) chunk_[static_cast<std::size_t>(i * channels + c)] = value;
    }
    feed_->Push(std::span<const float>(chunk_.data(), static_cast<std::size_t>(frames * channels)));
    produced_ += frames;
  }
}

}  // namespace Platform
