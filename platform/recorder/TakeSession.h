#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "platform/recorder/AudioFeed.h"
#include "platform/recorder/FileLock.h"
#include "platform/recorder/RecordingCache.h"
#include "platform/recorder/TakeQueue.h"
#include "platform/recorder/TakeWriter.h"

namespace Platform {

// One take on the recorder's worker, from its set-up to its finished file: checks the free space,
// creates the fragment and the encoder, encodes what the queue brings (the sound up to the end the
// queue gives, silence where the input has none), watches the free space every second of video, and
// at the seal finishes the file. Run on the worker; Outcome read on the main thread once `finished`
// has completed.
class TakeSession {
 public:
  // Free space a take needs to begin.
  static constexpr std::uintmax_t StartFreeBytes = 200ull << 20;
  // Free space a take keeps while it runs, beyond a copy of what it has written (finishing copies it).
  static constexpr std::uintmax_t RunningFreeBytes = 50ull << 20;

  struct Plan {
    TakeSettings settings;
    std::filesystem::path folder;
    std::chrono::system_clock::time_point startedAt;
    TakeWriterFactory makeWriter;
    FreeSpaceProbe freeSpace;
    std::shared_ptr<AudioFeed> feed;  // null: a silent track
    std::size_t audioKeepFrames = 0;  // sound the feed may hold beyond what has been taken
  };

  struct Outcome {
    bool started = false;
    std::filesystem::path file;  // empty: nothing playable came of the take
    std::string problem;         // why, or how the file came about when finishing went wrong
    std::int64_t videoFrames = 0;
    double seconds = 0.0;
  };

  // `started` completes after the set-up or fails with its reason; `finished` completes once the take
  // is over (also after a failed set-up), or fails when it did not end as it should (the writing
  // stopped early, the file could not be ended, nothing playable came of it); whatever file there is
  // is in the Outcome either way.
  TakeSession(Plan plan, std::shared_ptr<TakeQueue> queue, Engine::AsyncOp<> started,
              Engine::AsyncOp<> finished);

  void Run();
  const Outcome& Result() const { return outcome_; }

 private:
  bool SetUp(std::string* error);
  void Stream();
  void EncodePicture(const TakeQueue::Item& item);
  void EncodeAudio(std::int64_t end);
  void CheckSpace();
  void EndWriting(const std::string& reason);
  void Finish();
  void Fault(const std::string& reason);

  Plan plan_;
  std::shared_ptr<TakeQueue> queue_;
  Engine::AsyncOp<> started_;
  Engine::AsyncOp<> finished_;
  Outcome outcome_;
  std::string fault_;  // the first thing that went wrong, for `finished`
  std::filesystem::path fragment_;
  FileLock lock_;
  std::unique_ptr<TakeWriter> writer_;
  std::vector<float> sound_;
  std::int64_t samplesWritten_ = 0;
  std::int64_t nextSpaceCheck_ = 0;
  bool writing_ = true;
  bool feedMismatch_ = false;
};

}  // namespace Platform
