#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Engine {

class Component;

// Runs the routines of one scene. A routine belongs to the component that started it and ends when
// that component stops it, is disabled or is destroyed. A routine that stops itself (or its component)
// while running is freed once it next suspends, never under its own feet. Main thread only.
class RoutineScheduler {
 public:
  friend struct EndOfFrameAwaitable;

  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  int CountOf(const Component& owner) const;

  // Resumes routines whose frame or time wait is over, or whose condition holds.
  void RunFrameWaits();
  // Resumes routines waiting for the end of this frame.
  void RunEndOfFrame();

  // A routine of a scheduler that still exists, or null.
  static RoutineState* Find(const RoutineScheduler* scheduler, std::uint64_t id);

 private:
  struct Entry {
    std::unique_ptr<RoutineState> state;
    Ref<Component> owner;
    const Component* ownerAddress;
  };

  bool IsDue(RoutineState& state);
  void Resume(RoutineState& state);
  void Finish(RoutineState& state);
  void Kill(RoutineState& state);
  RoutineState* Lookup(std::uint64_t id) const;
  void Compact();

  std::vector<Entry> entries_;
  std::uint64_t nextId_ = 1;
  int endOfFrameEpoch_ = 0;
  int depth_ = 0;
};

}  // namespace Engine
