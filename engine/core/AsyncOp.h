#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Waits.h"

namespace Engine {

// An operation that completes later with a value or a fault. The producer may complete it from any
// thread; the completion is posted to the main thread, so IsDone, the value and the continuations are
// seen there only, at the start of a frame. Copies share one operation. A routine waits with
// `co_await op;` (tested once per frame, like Until).
template <class T = void>
class AsyncOp {
  using Stored = std::conditional_t<std::is_void_v<T>, bool, T>;

 public:
  AsyncOp() : state_(std::make_shared<State>()) {}

  // An operation failed with `reason` from the start (seen, as every completion, at the next frame).
  template <class Fault = std::runtime_error>
  static AsyncOp Failed(const std::string& reason) {
    AsyncOp op;
    op.Fail(std::make_exception_ptr(Fault(reason)));
    return op;
  }

  bool IsDone() const { return state_->done; }
  bool Succeeded() const { return state_->done && !state_->fault; }
  std::exception_ptr Fault() const { return state_->fault; }
  // The value of a successful operation; rethrows the fault of a failed one.
  template <class U = T>
  requires(!std::is_void_v<U>) const U& Value() const {
    if (state_->fault) std::rethrow_exception(state_->fault);
    if (!state_->value) throw std::logic_error("AsyncOp value read before completion");
    return *state_->value;
  }

  // Runs on the main thread when the operation completes, or at once when it already has.
  void Then(std::function<void(const AsyncOp&)> continuation) const {
    if (state_->done) {
      continuation(*this);
    } else {
      state_->continuations.push_back(std::move(continuation));
    }
  }

  // Producer side, any thread.
  template <class U = T>
  requires(!std::is_void_v<U>) void Complete(U value) const {
    Post([value = std::move(value)](State& s) mutable { s.value = std::move(value); });
  }
  template <class U = T>
  requires std::is_void_v<U>
  void Complete() const {
    Post([](State& s) { s.value = true; });
  }
  // A null fault still fails the operation: it must never read as a success.
  void Fail(std::exception_ptr fault) const {
    if (!fault) fault = std::make_exception_ptr(std::runtime_error("operation failed without a reason"));
    Post([fault](State& s) { s.fault = fault; });
  }

  bool await_ready() const { return IsDone(); }
  void await_suspend(Routine::Handle h) const {
    UntilAwaitable wait{[state = state_] { return state->done; }};
    wait.await_suspend(h);
  }
  void await_resume() const {}

 private:
  struct State {
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr fault;
    std::vector<std::function<void(const AsyncOp&)>> continuations;
  };

  explicit AsyncOp(std::shared_ptr<State> state) : state_(std::move(state)) {}

  template <class F>
  void Post(F&& set) const {
    MainThreadQueue::Post([state = state_, set = std::forward<F>(set)]() mutable {
      if (state->done) return;  // the first completion wins
      set(*state);
      state->done = true;
      AsyncOp op(state);
      auto continuations = std::move(state->continuations);
      // One failing continuation must not keep the others from hearing of the completion.
      for (auto& c : continuations) Guarded([&] { c(op); });
    });
  }

  std::shared_ptr<State> state_;
};

}  // namespace Engine
