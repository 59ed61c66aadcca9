#include "platform/media/MediaWorkers.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/MainThreadQueue.h"

namespace Platform {

namespace {

struct Worker {
  std::shared_ptr<std::atomic<bool>> finished = std::make_shared<std::atomic<bool>>(false);
  std::jthread thread;
};

class Workers {
 public:
  Workers() {
    // Statics go in the reverse order of their making: touching the queue first makes it outlive the
    // workers, which post their completions to it until they are joined.
    Engine::MainThreadQueue::Post([] {});
  }
  // Every job hears the stop at once; each jthread then joins its own as the list goes.
  ~Workers() {
    std::lock_guard lock(mutex_);
    for (Worker& worker : workers_) worker.thread.request_stop();
  }

  void Start(std::function<void(std::stop_token)> job) {
    std::lock_guard lock(mutex_);
    workers_.remove_if([](const Worker& worker) { return worker.finished->load(); });
    Worker& worker = workers_.emplace_back();
    try {
      worker.thread = std::jthread([job = std::move(job), finished = worker.finished](std::stop_token stop) {
        job(stop);
        finished->store(true);
      });
    } catch (...) {
      workers_.pop_back();
      throw;
    }
  }

 private:
  std::mutex mutex_;
  std::list<Worker> workers_;
};

Workers& GetWorkers() {
  static Workers workers;
  return workers;
}

}  // namespace

void MediaWorkers::Start(std::function<void(std::stop_token)> job) {
  GetWorkers().Start(std::move(job));
}

}  // namespace Platform
