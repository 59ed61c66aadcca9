#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Engine {

// One thread that runs jobs in the order they were posted, so no two of them touch the same files at
// once (a recorder's recoveries and takes, a folder of pictures being read). The thread starts with
// the first job; a job may post more. The destructor waits for the job in progress and drops those not
// begun.
class SerialWorker {
 public:
  SerialWorker() = default;
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // False when no thread can be started (the job is dropped).
  bool Post(std::function<void()> job);

 private:
  void Run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool quitting_ = false;
  std::thread thread_;
};

}  // namespace Engine
