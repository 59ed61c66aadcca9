#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ffmpeg/AvPointers.h"
#include "platform/player/AudioRing.h"
#include "platform/player/FrameQueue.h"
#include "platform/player/MediaFile.h"

namespace Platform {

// Decodes a media file ahead of the clock on a thread of its own: pictures converted to RGBA into
// the frame queue (it waits while the queue is full), sound into the ring (never waiting for it).
// Each seek starts a generation: the file goes to the key frame at or before the frame asked for, and
// the frames before it are decoded but not converted, so the first frame handed over is exactly the
// one asked for. Nothing runs before the first seek. The end of the file, or why it broke, is handed
// over through the queue. Main thread apart from its own thread.
class VideoDecoder {
 public:
  // `sound` may be null: the file's sound is then not decoded.
  VideoDecoder(std::unique_ptr<MediaFile> file, std::shared_ptr<FrameQueue> queue,
               std::shared_ptr<AudioRing> sound);
  // Stops the thread, waiting for the frame in progress.
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // False, with the reason, when no thread can be started.
  bool Start(std::string* error);
  // Frames from `frame` on as `generation` (each seek a higher one).
  void Seek(std::int64_t frame, std::uint64_t generation);

 private:
  void Run();
  // Decodes on to the next frame handed over; false once the generation has finished.
  bool Step(std::uint64_t generation);
  // Converts and hands over a frame; false when it cannot be converted (the generation then ends).
  bool Deliver(const AVFrame& frame, std::uint64_t generation);
  // The converter to RGBA for frames like this one; false when there is none.
  bool PrepareScaler(const AVFrame& frame);
  void PushSound(const AVFrame& frame, std::uint64_t generation);

  std::unique_ptr<MediaFile> file_;
  std::shared_ptr<FrameQueue> queue_;
  std::shared_ptr<AudioRing> sound_;

  std::mutex mutex_;
  std::condition_variable wake_;
  bool quitting_ = false;
  std::uint64_t askedGeneration_ = 0;
  std::int64_t askedFrame_ = 0;
  std::thread thread_;

  // The decoder thread's own.
  std::int64_t firstWanted_ = 0;  // frames before it are skipped
  bool delivered_ = false;        // a frame of this generation was handed over
  Av::Frame skipped_{
      av_frame_alloc()};  // the last skipped frame, shown when the file ends before the one asked for
  Av::Scaler scaler_;
  int scalerColorspace_ = -1;
  int scalerRange_ = -1;
  std::vector<float> samples_;
};

}  // namespace Platform
