#pragma once

#include <exception>
#include <functional>
#include <stop_token>

#include "engine/core/AsyncOp.h"

namespace Platform {

// The threads on which media operations encode, copy and wait. Each job gets a thread of its own (jobs
// are few: one per save, share or photo); finished threads are joined when the next job starts. At exit
// every job is asked to stop and joined before the main-thread queue it posts to goes away, so a job
// that copies finishes its copy, and one that waits stops waiting.
class MediaWorkers {
 public:
  // Runs `work(stop)` on a worker and completes the operation with its result, or with what it throws
  // (also when no thread can be started). Main thread.
  template <class T, class Work>
  static Engine::AsyncOp<T> Run(Work work) {
    Engine::AsyncOp<T> op;
    try {
      Start([op, work = std::move(work)](std::stop_token stop) mutable {
        try {
          op.Complete(work(stop));
        } catch (...) {
          op.Fail(std::current_exception());
        }
      });
    } catch (...) {
      op.Fail(std::current_exception());
    }
    return op;
  }

 private:
  // Throws std::system_error when no thread can be started. The job must not throw.
  static void Start(std::function<void(std::stop_token)> job);
};

}  // namespace Platform
