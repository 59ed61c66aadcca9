#include "platform/recorder/TakeCapture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace Platform {

namespace {

std::uint8_t ToByte(float value) {
  return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// RGBA bytes, rows top first, from a texture of the take's size; an uncreated texture reads black.
void CopyPicture(const Engine::PixelView& pixels, std::span<std::uint8_t> out) {
  if (pixels.Empty()) {
    std::memset(out.data(), 0, out.size());
    return;
  }
  const std::size_t row = static_cast<std::size_t>(pixels.width) * 4;
  for (int y = 0; y < pixels.height; ++y) {
    std::uint8_t* to = out.data() + static_cast<std::size_t>(y) * row;
    if (pixels.format == Engine::TextureFormat::RGBA32) {
      std::memcpy(to, pixels.Row(y), row);
      continue;
    }
    const auto* from = reinterpret_cast<const float*>(pixels.Row(y));
    for (std::size_t i = 0; i < row; ++i) to[i] = ToByte(from[i]);
  }
}

}  // namespace

TakeCapture::TakeCapture(std::shared_ptr<TakeQueue> queue, Engine::RenderTexture& texture, int frameRate,
                         int sampleRate)
    : queue_(std::move(queue)),
      texture_(texture),
      pacer_(frameRate),
      frameRate_(frameRate),
      sampleRate_(sampleRate) {}

void TakeCapture::Begin(double now) {
  if (begun_) return;
  begun_ = true;
  startSeconds_ = now;
}

bool TakeCapture::Pause(double now) {
  if (!begun_ || paused_) return false;
  paused_ = true;
  pausedSeconds_ = now;
  return true;
}

bool TakeCapture::Resume(double now) {
  if (!paused_) return false;
  paused_ = false;
  startSeconds_ += now - pausedSeconds_;
  return true;
}

void TakeCapture::Capture(double now) {
  if (!begun_ || paused_ || queue_->WritingEnded()) return;
  const double seconds = now - startSeconds_;
  Submit(pacer_.Take(seconds));
  const double soundSeconds = std::max(0.0, seconds - AudioLagSeconds);
  queue_->SetAudioEnd(std::llround(soundSeconds * sampleRate_));
}

void TakeCapture::Finish(double now, bool keepFragment) {
  // Stopped before it began: an empty take, which finishes as nothing playable. Stopped while paused:
  // it ends where the pause began.
  const double end = paused_ ? pausedSeconds_ : now;
  const double seconds = begun_ ? end - startSeconds_ : 0.0;
  if (!queue_->WritingEnded()) Submit(pacer_.Finish(seconds));
  // The sound ends where the video does, to the sample.
  const std::int64_t frames = pacer_.FrameCount(seconds);
  const std::int64_t samples =
      static_cast<std::int64_t>(std::llround(static_cast<double>(frames) * sampleRate_ / frameRate_));
  queue_->Seal(samples, keepFragment);
}

void TakeCapture::Submit(FramePacer::Frames frames) {
  if (frames.count == 0) return;
  // Long enough for any encoder that still runs; a worker that stopped must not hold up the app.
  if (waitForEncoder_) queue_->WaitForRoom(std::chrono::seconds(10));
  const Engine::RenderTexture* texture = texture_.Get();
  if (!texture) {
    if (queue_->SubmitRepeat(frames.first, frames.count)) {
      frames_ += frames.count;
    } else {
      dropped_ += static_cast<std::uint64_t>(frames.count);
    }
    return;
  }
  const std::span<std::uint8_t> buffer = queue_->BeginPicture();
  if (buffer.empty()) {
    dropped_ += static_cast<std::uint64_t>(frames.count);
    return;
  }
  CopyPicture(texture->Pixels(), buffer);
  queue_->SubmitPicture(frames.first, frames.count);
  frames_ += frames.count;
}

}  // namespace Platform
