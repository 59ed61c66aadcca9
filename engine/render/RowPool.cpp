#include "engine/render/RowPool.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <memory>

namespace Engine {

namespace {

// Below this many pixels handing rows to other threads costs more than it saves.
constexpr long long SmallPicture = 32 * 1024;
// Pixels a range should hold at least, so each task does a worthwhile amount of work.
constexpr long long PixelsPerRange = 16 * 1024;

tbb::task_arena& Arena() {
  static tbb::task_arena arena;
  static const bool started = (arena.initialize(), true);
  (void)started;
  return arena;
}

// The limit set by LimitThreads, while there is one.
std::unique_ptr<tbb::global_control>& Limit() {
  static std::unique_ptr<tbb::global_control> limit;
  return limit;
}

}  // namespace

void RowPool::Run(int rows, int pixelsPerRow, Task task) {
  if (rows <= 0) return;
  const long long perRow = std::max(pixelsPerRow, 1);
  if (static_cast<long long>(rows) * perRow < SmallPicture) {
    task(0, rows);
    return;
  }
  const int grain = static_cast<int>(std::clamp<long long>(PixelsPerRange / perRow, 1, rows));
  Arena().execute([&] {
    tbb::parallel_for(tbb::blocked_range<int>(0, rows, static_cast<std::size_t>(grain)),
                      [&](const tbb::blocked_range<int>& range) { task(range.begin(), range.end()); });
  });
}

int RowPool::Concurrency() {
  const auto allowed = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism);
  return std::min(Arena().max_concurrency(), static_cast<int>(allowed));
}

void RowPool::LimitThreads(int threads) {
  Limit().reset();
  if (threads > 0)
    Limit() = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism,
                                                    static_cast<std::size_t>(threads));
}

}  // namespace Engine
