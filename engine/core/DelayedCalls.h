#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {

class Component;

// Calls of a component's named operations after a delay in scaled seconds. A pending call runs whether
// or not its component is active or enabled, and is dropped when the component is destroyed. Calls
// that fall due in the same frame run in the order of their due times, then of scheduling; a call
// cancelled by one that ran before it in that frame does not run. Main thread only.
class DelayedCalls {
 public:
  void Schedule(Component& target, std::string name, float delaySeconds);
  void Cancel(const Component& target, std::string_view name);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view name) const;
  void RunDue();

 private:
  struct Call {
    Ref<Component> target;
    const Component* address;
    std::string name;
    double due;
    std::uint64_t sequence;
    bool cancelled;
  };

  std::vector<Call> calls_;
  std::vector<std::size_t> due_;
  std::uint64_t nextSequence_ = 0;
  bool running_ = false;
};

}  // namespace Engine
