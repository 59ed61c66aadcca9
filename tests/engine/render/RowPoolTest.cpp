/*
 * Checks that capping the row pool at one thread keeps all rows on the calling thread, and that
 * lifting the cap restores the earlier concurrency.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <thread>

#include "engine/render/RowPool.h"

namespace {

using Engine::RowPool;

TEST(RowPool, ALimitOfOneThreadRunsEveryRowOnTheCaller) {
  const int unlimited = RowPool::Concurrency();
  RowPool::LimitThreads(1);
  EXPECT_EQ(RowPool::Concurrency(), 1);
  std::mutex lock;
  std::set<std::thread::id> threads;
  int rows = 0;
  RowPool::Run(1080, 1920, [&](int begin, int end) {
    const std::lock_guard<std::mutex> guard(lock);
    threads.insert(std::this_thread::get_id());
    rows += end - begin;
  });
  // The limit outlives this test unless lifted; zero brings back the value saved in unlimited.
  RowPool::LimitThreads(0);

  EXPECT_EQ(rows, 1080);
  EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(RowPool::Concurrency(), unlimited);
}

}  // namespace
