/*
 * Destroys coroutine frames still owned by a Routine, and lets one routine await another by id.
 */
#include "engine/core/Routine.h"

#include "engine/core/RoutineScheduler.h"

namespace Engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool RoutineHandle::IsDone() const {
  const RoutineState* state = RoutineScheduler::Find(scheduler_, id_);
  return state == nullptr || state->done;
}

// Under co_await this runs only after await_ready found the child unfinished, so Find has a record
// to return.
void RoutineHandle::await_suspend(Routine::Handle awaiting) const {
  RoutineState* self = awaiting.promise().state;
  self->wait = WaitKind::Child;
  RoutineScheduler::Find(scheduler_, id_)->waiters.push_back(self->id);
}

}  // namespace Engine
