#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "platform/recorder/FramePacer.h"
#include "platform/recorder/TakeQueue.h"

namespace Platform {

// The main-thread side of a running take: which output frames the engine's pictures fill, the one copy
// of the input texture into a buffer of the queue, and how far the worker may take the sound. A full
// queue drops the picture (counted), so the frame never waits for the encoder. An input texture that
// is deleted mid-take leaves its last picture in the rest of the video. Main thread only.
class TakeCapture {
 public:
  // The worker takes the sound this far behind the engine clock: an input's sound arrives in blocks
  // and a little late, and what is not there when taken is filled with silence.
  static constexpr double AudioLagSeconds = 0.2;

  // `sampleRate` 0 for a take without sound. Nothing is taken before Begin.
  TakeCapture(std::shared_ptr<TakeQueue> queue, Engine::RenderTexture& texture, int frameRate,
              int sampleRate);

  // The take's time zero, at engine time `now`: the frame in which the encoder is known to run, so the
  // file holds what came after the start completed and lasts as long as the caller waited for.
  void Begin(double now);
  // Stepped runs (headless, tests), whose clock is not the wall's: a picture waits for room in the queue
  // instead of being dropped, so the file holds every frame however fast the engine steps.
  void SetWaitForEncoder(bool wait) { waitForEncoder_ = wait; }
  bool HasBegun() const { return begun_; }
  // A paused take takes nothing; its time stands still until Resume, so the file runs on without a
  // gap. Both at engine time `now`; Pause before Begin is refused.
  bool Pause(double now);
  bool Resume(double now);
  bool IsPaused() const { return paused_; }
  // Once per engine frame, with the frame's time.
  void Capture(double now);
  // The end at engine time `now`: the frames still missing get the texture's picture, the sound ends with
  // the video, and the queue is sealed. `keepFragment` leaves the take for a later recovery.
  void Finish(double now, bool keepFragment);

  std::uint64_t Dropped() const { return dropped_; }
  std::size_t Queued() const { return queue_->Queued(); }
  std::int64_t Frames() const { return frames_; }

 private:
  void Submit(FramePacer::Frames frames);

  std::shared_ptr<TakeQueue> queue_;
  Engine::Ref<Engine::RenderTexture> texture_;
  FramePacer pacer_;
  int frameRate_;
  int sampleRate_;
  double startSeconds_ = 0.0;
  double pausedSeconds_ = 0.0;  // when the pause began
  bool begun_ = false;
  bool paused_ = false;
  bool waitForEncoder_ = false;
  std::uint64_t dropped_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace Platform
