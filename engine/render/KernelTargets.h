#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The instruction sets the renderer's kernels were built for and this CPU can run, and a way to pin
// the kernels to one of them, so tests can check every variant against the plain reference and
// benchmarks can compare them. Main thread, while nothing is drawing.
class KernelTargets {
 public:
  // Names such as "AVX2", "SSE4", "EMU128" (portable code), best first.
  static std::vector<std::string> Available();
  // The one the kernels use now.
  static std::string Current();
  // False for a name that is not available; the best available is used then.
  static bool Use(std::string_view name);
  // Back to the best available.
  static void Reset();
};

}  // namespace Engine
