#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/player/PlayerTypes.h"
#include "platform/player/VideoFrame.h"

namespace Platform {

// The bounded hand-over of decoded frames from the decoder's thread to the main thread: a few frame
// buffers, allocated once and reused. Frames belong to a generation (one per seek); the consumer's
// Restart begins a new one, and whatever the producer still makes for an older generation is
// dropped. One producer thread and the main thread as the consumer.
class FrameQueue {
 public:
  // `capacity` buffers of width × height pictures.
  FrameQueue(int capacity, int width, int height);
  FrameQueue(const FrameQueue&) = delete;
  FrameQueue& operator=(const FrameQueue&) = delete;

  // Producer: a buffer for the next frame of `generation`, holding an older frame. Waits while all
  // buffers are taken or the consumer has not restarted into that generation yet; null once the
  // generation is over or the queue is closed.
  VideoFrame* Acquire(std::uint64_t generation);
  // Producer: the acquired frame becomes the newest ready one (or is dropped, its generation over).
  void Publish(std::uint64_t generation);
  // Producer: no more frames of `generation` come, because the file ended (None) or broke.
  void Finish(std::uint64_t generation, MediaPlayerErrorCode error, std::string reason);

  // Consumer: forgets the ready frames and the finish; only `generation` is taken from now on.
  void Restart(std::uint64_t generation);
  // Consumer: the ready frame at `position` (0 is the oldest), or null. It stays unchanged until it is
  // popped or the queue restarts.
  const VideoFrame* Peek(int position) const;
  void Pop();
  int Ready() const;
  // Consumer: the producer has finished the current generation (frames may still be ready).
  bool Finished() const;
  MediaPlayerErrorCode Error() const;
  std::string Reason() const;
  // Consumer: waits until `count` frames are ready or the generation has finished, at most `timeout`;
  // whether that holds.
  bool WaitFor(int count, std::chrono::milliseconds timeout) const;

  // Either side: wakes the producer and refuses it from now on.
  void Close();

 private:
  enum class Slot { Free, Writing, Ready };

  bool ReadyOrFinished(int count) const;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<VideoFrame> frames_;
  std::vector<Slot> slots_;
  std::vector<int> order_;  // ring of the ready slots, oldest first
  int head_ = 0;
  int ready_ = 0;
  int writing_ = -1;
  std::uint64_t generation_ = 0;
  bool finished_ = false;
  bool closed_ = false;
  MediaPlayerErrorCode error_ = MediaPlayerErrorCode::None;
  std::string reason_;
};

}  // namespace Platform
