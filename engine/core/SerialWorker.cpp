/*
 * Hands jobs through a mutex-guarded queue to one lazily started thread, which the destructor
 * flags to quit and then joins.
 */
#include "engine/core/SerialWorker.h"

#include <system_error>

#include "engine/core/Guarded.h"

namespace Engine {

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  // Not joinable if no job ever started the thread.
  if (thread_.joinable()) thread_.join();
}

bool SerialWorker::Post(std::function<void()> job) {
  std::lock_guard lock(mutex_);
  if (!thread_.joinable()) {
    try {
      // The new thread blocks on the mutex until Post has queued the job.
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  jobs_.push_back(std::move(job));
  wake_.notify_one();
  return true;
}

void SerialWorker::Run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quitting_ || !jobs_.empty(); });
      if (quitting_) return;
      // Moved out so the job runs with the mutex released and may itself call Post.
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job that throws is logged; the jobs after it still run.
    Engine::Guarded(job);
  }
}

}  // namespace Engine
