#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/RowPool.h"

// What the picture benchmarks share: the sizes and thread counts they run at, the memcpy yardstick
// measured in the same run, and a limit on the renderer's threads for one benchmark.
namespace BenchTiming {

using Clock = std::chrono::steady_clock;

struct Size {
  int width;
  int height;
};
inline constexpr Size Sizes[] = {{1280, 720}, {1920, 1080}};

inline std::vector<int> ThreadCounts() {
  return {1, 2, static_cast<int>(std::max(1u, std::thread::hardware_concurrency()))};
}

inline std::string Label(const char* name, Size size, int threads) {
  return std::string(name) + "/" + std::to_string(size.width) + "x" + std::to_string(size.height) +
         "/threads:" + std::to_string(threads);
}

// Seconds one thread takes to copy `bytes` bytes, the best of a few.
inline double MemcpySeconds(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes, 2);
  double best = 1e9;
  for (int i = 0; i < 8; ++i) {
    const auto start = Clock::now();
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// The same copy split over the renderer's threads, as many as the current limit allows: the floor
// for work that touches as many bytes on as many threads.
inline double ParallelMemcpySeconds(std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes, 2);
  constexpr int kRows = 1024;
  const std::size_t row = (bytes + kRows - 1) / kRows;
  const auto copy = [&](int begin, int end) {
    const std::size_t first = std::min(bytes, static_cast<std::size_t>(begin) * row);
    const std::size_t last = std::min(bytes, static_cast<std::size_t>(end) * row);
    std::memcpy(to.data() + first, from.data() + first, last - first);
  };
  double best = 1e9;
  for (int i = 0; i < 8; ++i) {
    const auto start = Clock::now();
    Engine::RowPool::Run(kRows, static_cast<int>(row / 4), copy);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best;
}

// Runs `body` once per benchmark iteration and returns the seconds one took.
template <class F>
double SecondsPerIteration(benchmark::State& state, F&& body) {
  const auto start = Clock::now();
  for (auto _ : state) {
    body();
    benchmark::ClobberMemory();
  }
  return std::chrono::duration<double>(Clock::now() - start).count() /
         static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Limits the renderer to a number of threads (the caller included) for one benchmark.
class ThreadScope {
 public:
  explicit ThreadScope(int threads) { Engine::RowPool::LimitThreads(threads); }
  ~ThreadScope() { Engine::RowPool::LimitThreads(0); }
  ThreadScope(const ThreadScope&) = delete;
  ThreadScope& operator=(const ThreadScope&) = delete;
};

}  // namespace BenchTiming
