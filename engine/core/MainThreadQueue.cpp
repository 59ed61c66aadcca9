#include "engine/core/MainThreadQueue.h"

#include <mutex>
#include <vector>

#include "engine/core/Guarded.h"

namespace Engine {

namespace {

struct Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> work;
  // Swapped with `work` on each drain, so both keep their capacity and a steady stream of posts
  // allocates nothing.
  std::vector<std::function<void()>> draining;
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
  std::vector<std::function<void()>>& batch = q.draining;
  if (!batch.empty()) return;  // a drain from inside drained work waits for the next frame
  {
    std::lock_guard lock(q.mutex);
    batch.swap(q.work);
  }
  for (auto& work : batch) Guarded(work);
  batch.clear();
}

}  // namespace Engine
