#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace Platform {

// The bounded hand-over of one take from the main thread to the recorder's worker: pictures in
// buffers allocated once at the start (one more than the queue holds, for the one being encoded), how
// far the audio may be taken, and the end. A full queue refuses a picture at once, so the main thread
// never waits for the encoder unless it asks to. One producer (the main thread), one consumer (the
// worker).
class TakeQueue {
 public:
  // Output frames [first, first + count) filled by one picture; buffer -1 repeats the last picture.
  struct Item {
    int buffer = -1;
    std::int64_t first = 0;
    std::int64_t count = 0;
  };
  // What the worker is to do next.
  struct Work {
    Item item;                  // count 0: no picture to encode now
    std::int64_t audioEnd = 0;  // audio may be taken up to this sample
    bool sealed = false;        // the take has ended; pictures queued before still come
  };

  TakeQueue(int capacity, std::size_t pictureBytes);
  TakeQueue(const TakeQueue&) = delete;
  TakeQueue& operator=(const TakeQueue&) = delete;

  // Main thread: the buffer to fill for the next SubmitPicture; empty when the queue is full.
  std::span<std::uint8_t> BeginPicture();
  void SubmitPicture(std::int64_t first, std::int64_t count);
  // Main thread: false when the queue is full.
  bool SubmitRepeat(std::int64_t first, std::int64_t count);
  // Main thread, for runs whose clock does not run in real time: waits until a picture would be taken
  // (or the writing has ended); false when `limit` passed first.
  bool WaitForRoom(std::chrono::milliseconds limit);
  void SetAudioEnd(std::int64_t samples);
  // Main thread: no more pictures; the audio ends at `endSamples`. `keepFragment`: the take is left as
  // a fragment for a later recovery instead of being finished.
  void Seal(std::int64_t endSamples, bool keepFragment);
  // Either thread: pictures waiting for the worker.
  std::size_t Queued() const;
  // Either thread: the worker stopped encoding (no space, a write failure); pictures are refused.
  bool WritingEnded() const;

  // Worker: waits for a picture, new audio or the end. After a sealed Work without item, nothing more
  // comes.
  Work Wait();
  std::span<const std::uint8_t> Picture(int buffer) const;
  // Worker: the item's buffer may be filled again.
  void Done(const Item& item);
  void EndWriting();
  bool KeepFragment() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable room_;
  // Left uninitialised: the first pictures write them, so the start does not stall on clearing them.
  std::vector<std::unique_ptr<std::uint8_t[]>> buffers_;
  std::size_t pictureBytes_;
  std::vector<int> free_;
  std::vector<Item> ring_;  // the queued items, `count_` of them from `head_`
  std::size_t head_ = 0;
  std::size_t count_ = 0;
  int begun_ = -1;  // the buffer BeginPicture gave out
  std::int64_t audioEnd_ = 0;
  std::int64_t audioSeen_ = 0;  // the audio end the worker was last told
  bool sealed_ = false;
  bool keepFragment_ = false;
  bool writingEnded_ = false;
};

}  // namespace Platform
