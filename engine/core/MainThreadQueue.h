#pragma once

#include <functional>

namespace Engine {

// The one hand-over point from worker threads to the main thread: Post from any thread, and the scene
// runs what was posted at the start of the next frame, in posting order.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs everything posted before this call; work posted meanwhile waits for the next call.
  static void Drain();
};

}  // namespace Engine
