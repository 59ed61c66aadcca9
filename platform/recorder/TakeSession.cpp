/*
 * Run takes a recording through three stages on one thread: SetUp makes the locked fragment and
 * its writer, Stream empties the queue into that writer until the seal, and Finish closes the
 * writer and has TakeFinisher turn the fragment into the final file. A write failure or a shortage
 * of space clears writing_ but does not leave Stream, so the queue is still drained and what was
 * written is still finished. fault_ decides at the end whether finished_ completes or fails.
 */
#include "platform/recorder/TakeSession.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "platform/recorder/TakeFinisher.h"

namespace Platform {

namespace {

// Counted per channel: with two channels the scratch buffer holds 8192 floats.
constexpr std::size_t kSoundChunkFrames = 4096;

std::string Megabytes(std::uintmax_t bytes) {
  // Rounds down to whole units of 1024 * 1024 bytes, so 1.9 of them reads as "1 MB".
  return std::to_string(bytes >> 20) + " MB";
}

}  // namespace

TakeSession::TakeSession(Plan plan, std::shared_ptr<TakeQueue> queue, Engine::AsyncOp<> started,
                         Engine::AsyncOp<> finished)
    : plan_(std::move(plan)),
      queue_(std::move(queue)),
      started_(std::move(started)),
      finished_(std::move(finished)) {}

void TakeSession::Run() {
  try {
    std::string error;
    if (!SetUp(&error)) {
      started_.Fail(std::make_exception_ptr(std::runtime_error("Recording cannot start: " + error)));
      // A failed set-up is reported through started_ alone; finished_ only says that the take is
      // over.
      finished_.Complete();
      return;
    }
    outcome_.started = true;
    started_.Complete();
    Stream();
    Finish();
  } catch (const std::exception& fault) {
    // Out of memory and the like: the take ends, the app is told, the fragment stays for a recovery.
    started_.Fail(std::current_exception());
    outcome_.problem = fault.what();
    Fault(outcome_.problem);
  }
  if (fault_.empty()) {
    finished_.Complete();
  } else {
    finished_.Fail(std::make_exception_ptr(std::runtime_error(fault_)));
  }
}

void TakeSession::Fault(const std::string& reason) {
  // The first reason stays, since later faults may just follow from it.
  if (fault_.empty()) fault_ = reason;
}

bool TakeSession::SetUp(std::string* error) {
  if (plan_.freeSpace) {
    const std::optional<std::uintmax_t> free = plan_.freeSpace(plan_.folder);
    // Without a probe, or when the probe has no answer, the take starts unchecked.
    if (free && *free < StartFreeBytes) {
      *error = "not enough free space in " + plan_.folder.string() + ": " + Megabytes(*free) + " free, " +
               Megabytes(StartFreeBytes) + " needed";
      return false;
    }
  }
  fragment_ = RecordingCache::CreateFragment(plan_.folder, plan_.startedAt, lock_, error);
  if (fragment_.empty()) return false;
  writer_ = plan_.makeWriter(plan_.settings, fragment_, error);
  // No writer means no take, so the new fragment is removed rather than left for a recovery to
  // find.
  if (!writer_) {
    lock_.Release();
    std::error_code ignored;
    std::filesystem::remove(fragment_, ignored);
    return false;
  }
  sound_.resize(kSoundChunkFrames * static_cast<std::size_t>(plan_.settings.channels));
  nextSpaceCheck_ = plan_.settings.frameRate;
  return true;
}

void TakeSession::Stream() {
  for (;;) {
    const TakeQueue::Work work = queue_->Wait();
    if (work.item.count > 0) {
      if (writing_) EncodePicture(work.item);
      // Handed back even when nothing was encoded, so the buffers keep circulating after the
      // writing has ended.
      queue_->Done(work.item);
    }
    if (writing_ && plan_.settings.audio) EncodeAudio(work.audioEnd);
    // The seal alone is not the end: pictures queued before it come first, and the sound has to
    // reach its final end.
    if (work.sealed && work.item.count == 0) return;
  }
}

void TakeSession::EncodePicture(const TakeQueue::Item& item) {
  std::string error;
  for (std::int64_t i = 0; i < item.count && writing_; ++i) {
    const std::int64_t index = item.first + i;
    // Only the first frame carries new pixels. An item with first 10 and count 3 writes frame 10
    // from its buffer, then repeats it as 11 and 12.
    const bool written = i == 0 && item.buffer >= 0
                             ? writer_->WriteVideo(queue_->Picture(item.buffer), index, &error)
                             : writer_->RepeatVideo(index, &error);
    if (!written) {
      EndWriting("Writing the recording failed, it ends here: " + error);
      return;
    }
    ++outcome_.videoFrames;
    // At 30 frames a second the first check follows frame 29 and the next follows frame 59.
    // CheckSpace may clear writing_, which also ends this loop.
    if (index + 1 >= nextSpaceCheck_) {
      nextSpaceCheck_ = index + 1 + plan_.settings.frameRate;
      CheckSpace();
    }
  }
}

void TakeSession::EncodeAudio(std::int64_t end) {
  const auto channels = static_cast<std::size_t>(plan_.settings.channels);
  AudioFeed* feed = plan_.feed.get();
  if (feed && !feedMismatch_ &&
      (feed->SampleRate() != plan_.settings.sampleRate || feed->Channels() != plan_.settings.channels)) {
    // The input was restarted in another format mid-take: its sound cannot go into this track.
    feedMismatch_ = true;
    Engine::Log::Warning(
        "[Recorder] The audio input changed its format; the rest of the recording is silent");
  }
  if (feedMismatch_) feed = nullptr;
  std::string error;
  // `end` is a position counted from the take's start, not an amount. With 10000 written and an
  // end of 20000, the chunks are 4096, 4096 and 1808 frames; an end already reached writes
  // nothing.
  while (samplesWritten_ < end && writing_) {
    const auto frames = static_cast<std::size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(kSoundChunkFrames), end - samplesWritten_));
    const std::span<float> chunk(sound_.data(), frames * channels);
    if (feed) {
      feed->Take(chunk, plan_.audioKeepFrames);
    } else {
      std::fill(chunk.begin(), chunk.end(), 0.0f);
    }
    if (!writer_->WriteAudio(chunk, &error)) {
      EndWriting("Writing the recording failed, it ends here: " + error);
      return;
    }
    samplesWritten_ += static_cast<std::int64_t>(frames);
  }
}

void TakeSession::CheckSpace() {
  if (!plan_.freeSpace) return;
  const std::optional<std::uintmax_t> free = plan_.freeSpace(plan_.folder);
  // With 300 MB written, the take goes on only while at least 350 MB are free.
  const std::uintmax_t needed = writer_->BytesWritten() + RunningFreeBytes;
  if (free && *free < needed) {
    EndWriting("Free space is running out (" + Megabytes(*free) + " left in " + plan_.folder.string() +
               "): the recording ends here");
  }
}

void TakeSession::EndWriting(const std::string& reason) {
  writing_ = false;
  // From here the queue refuses new pictures, and a main thread waiting for room is released.
  queue_->EndWriting();
  Engine::Log::Error("[Recorder] " + reason);
  Fault(reason);
}

void TakeSession::Finish() {
  std::string error;
  if (!writer_->Finish(&error)) {
    Engine::Log::Error("[Recorder] Ending the recording's file failed: " + error);
    Fault("Ending the recording's file failed: " + error);
  }
  // The writer is destroyed before TakeFinisher opens the same fragment.
  writer_.reset();
  if (queue_->KeepFragment()) {
    Engine::Log::Info("[Recorder] The recording stays in " + fragment_.string() +
                      " until a recorder recovers it");
    return;
  }
  const TakeFinisher::Result result = TakeFinisher::Finish(fragment_);
  outcome_.file = result.file;
  outcome_.problem = result.problem;
  // A file that was merely kept fragmented is no fault: finished_ can still complete, and the
  // Outcome's problem tells how it came about.
  if (result.file.empty()) Fault("The recording was lost: " + result.problem);
  // The count of frames sent to the writer gives way to the count found in the fragment.
  outcome_.videoFrames = result.videoFrames;
  outcome_.seconds = result.seconds;
}

}  // namespace Platform
