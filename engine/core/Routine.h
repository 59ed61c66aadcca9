#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

class RoutineState;
class RoutineScheduler;

// A step sequence on the main thread, written as a C++20 coroutine:
//   Routine Fade() { co_await Wait(0.5f); ...; co_await Until([&] { return ready; }); }
// A Routine does nothing until a component starts it (Component::StartRoutine); it then runs at once
// up to its first wait, and the scene resumes it in later frames. An unstarted Routine frees itself.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr fault;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { fault = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// What a suspended routine waits for; set by the awaitables, read by the scheduler.
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Child };

// The scheduler's record of one running routine.
class RoutineState {
 public:
  std::uint64_t id = 0;
  RoutineScheduler* scheduler = nullptr;
  Routine::Handle handle;
  WaitKind wait = WaitKind::None;
  int issuedFrame = 0;
  int issuedEndOfFrame = 0;
  double resumeAt = 0.0;
  std::function<bool()> until;
  std::vector<std::uint64_t> waiters;  // the routines that await this one
  bool childEnded = false;             // the awaited routine was stopped: go on in the next routine phase
  bool running = false;
  bool stopped = false;
  bool done = false;
};

// Lets a routine wait for another one: co_await StartRoutine(Other()).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
  std::uint64_t Id() const { return id_; }
  // True when the routine has ended (or never ran).
  bool IsDone() const;
  explicit operator bool() const { return id_ != 0; }

  bool await_ready() const { return IsDone(); }
  void await_suspend(Routine::Handle awaiting) const;
  void await_resume() const {}

 private:
  RoutineScheduler* scheduler_ = nullptr;
  std::uint64_t id_ = 0;
};

}  // namespace Engine
