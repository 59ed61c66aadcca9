#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
};

Queue& GetQueue() {
  static Queue queue;
  return queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  Queue& q = GetQueue();
  std::lock_guard lock(q.mutex);
  q.work.push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  Queue& q = GetQueue();
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.work);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (...) {
      Log::Exception(std::current_exception());
    }
  }
}

int MainThreadQueue::Pending() {
  Queue& q = GetQueue();
  std::lock_guard lock(q.mutex);
  return static_cast<int>(q.work.size());
}

}  // namespace Engine
