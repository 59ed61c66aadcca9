#pragma once

#include <type_traits>
#include <utility>

namespace Engine {

// Splits the rows of one picture over the renderer's worker threads and returns when all are done.
// The workers are made once, on first use, and live for the process (a oneTBB arena); the calling
// thread works along. Small pictures run on the calling thread alone. The task is called for disjoint
// row ranges at the same time, so it may only write its own rows.
class RowPool {
 public:
  // A borrowed callable taking (first row, end row); it must outlive the Run call it is passed to.
  class Task {
   public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Task>) Task(F&& f)
        : object_(const_cast<void*>(static_cast<const void*>(&f))),
          call_([](void* object, int begin, int end) {
            (*static_cast<std::remove_reference_t<F>*>(object))(begin, end);
          }) {}
    void operator()(int begin, int end) const { call_(object_, begin, end); }

   private:
    void* object_;
    void (*call_)(void*, int, int);
  };

  // Rows [0, rows) in ranges; `pixelsPerRow` tells how much work a row is, to choose the range size.
  static void Run(int rows, int pixelsPerRow, Task task);
  // How many threads work on a large picture.
  static int Concurrency();
  // From now on at most `threads` threads (the caller included) work on a picture; 0 lifts the limit.
  // For benchmarks that compare thread counts. Main thread, while nothing is drawing.
  static void LimitThreads(int threads);
};

}  // namespace Engine
