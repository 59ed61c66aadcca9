/*
 * Runs coroutines for a scene: Start resumes a routine at once, and the two per-frame passes
 * resume it again when its wait is over. A routine that ends normally resumes its waiters straight
 * away, while a killed one only flags them for RunFrameWaits. Killing a running routine just marks
 * it, and the code that set it running ends it afterwards. The depth counter keeps ended entries
 * in the vector during passes and resumes, so indices and state references stay valid until
 * Compact.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Waits.h"

namespace Engine {

namespace {

// Every scheduler alive; scenes may end in any order.
std::vector<RoutineScheduler*>& Live() {
  static std::vector<RoutineScheduler*> live;
  return live;
}

}  // namespace

RoutineScheduler::RoutineScheduler() {
  Live().push_back(this);
}

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_) {
    // Finish and Kill clear the handle, so a coroutine frame is destroyed once.
    if (e.state->handle) e.state->handle.destroy();
  }
  std::erase(Live(), this);
}

RoutineState* RoutineScheduler::Find(const RoutineScheduler* scheduler, std::uint64_t id) {
  const auto& live = Live();
  // The pointer is only compared until it is found in the list, so a handle may outlive its
  // scheduler.
  if (std::find(live.begin(), live.end(), scheduler) == live.end()) return nullptr;
  return scheduler->Lookup(id);
}

void EndOfFrameAwaitable::await_suspend(Routine::Handle h) const {
  RoutineState& s = *h.promise().state;
  s.wait = WaitKind::EndOfFrame;
  // RunEndOfFrame raises the epoch before resuming anyone. In pass 5 a routine that waits again is
  // stamped 6, and 6 <= 5 fails, so it waits for the next pass.
  s.issuedEndOfFrame = s.scheduler->endOfFrameEpoch_;
}

RoutineState* RoutineScheduler::Lookup(std::uint64_t id) const {
  if (id == 0) return nullptr;
  // Ids grow with every start, so the entries are sorted by id.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                             [](const Entry& e, std::uint64_t value) { return e.state->id < value; });
  return it != entries_.end() && it->state->id == id ? it->state.get() : nullptr;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  Routine::Handle handle = routine.Release();
  if (!handle) return {};
  auto state = std::make_unique<RoutineState>();
  state->id = nextId_++;
  state->scheduler = this;
  state->handle = handle;
  handle.promise().state = state.get();
  RoutineState& s = *state;
  // The vector may reallocate here, but each state has its own heap block, so s and the promise's
  // pointer stay valid.
  entries_.push_back({std::move(state), Ref<Component>(owner), &owner});
  Resume(s);
  return RoutineHandle(this, s.id);
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (RoutineState* s = Lookup(handle.Id()); s && !s->done) Kill(*s);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].ownerAddress == &owner && !entries_[i].state->done) Kill(*entries_[i].state);
  }
}

int RoutineScheduler::CountOf(const Component& owner) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    return e.ownerAddress == &owner && !e.state->done && !e.state->stopped;
  }));
}

bool RoutineScheduler::IsDue(RoutineState& s) {
  // Set by Kill when the awaited routine was stopped.
  if (s.childEnded) return true;
  // Time and condition waits also need a later frame: a zero-second wait issued in frame 10 is due
  // in frame 11 at the earliest.
  const bool laterFrame = Time::FrameCount() > s.issuedFrame;
  switch (s.wait) {
    case WaitKind::NextFrame:
      return laterFrame;
    case WaitKind::Seconds:
      return laterFrame && Time::SinceStartAsDouble() + kTimeTolerance >= s.resumeAt;
    case WaitKind::RealSeconds:
      return laterFrame && Time::UnscaledSinceStartAsDouble() + kTimeTolerance >= s.resumeAt;
    case WaitKind::Until: {
      if (!laterFrame) return false;
      // The condition may stop its own routine; it counts as running until it returns.
      bool holds = false;
      s.running = true;
      try {
        holds = s.until();
      } catch (...) {
        Log::Exception(std::current_exception());
        // A condition that throws ends its routine instead of being asked again next frame.
        s.stopped = true;
      }
      s.running = false;
      if (s.stopped) {
        Kill(s);
        return false;
      }
      return holds;
    }
    default:
      return false;
  }
}

void RoutineScheduler::RunFrameWaits() {
  ++depth_;
  // Routines started during the pass lie beyond this count and are first checked in the next pass.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& s = *entries_[i].state;
    if (s.done || s.running) continue;
    if (!entries_[i].owner) {
      Kill(s);
    } else if (IsDue(s)) {
      Resume(s);
    }
  }
  --depth_;
  Compact();
}

void RoutineScheduler::RunEndOfFrame() {
  ++depth_;
  const int epoch = endOfFrameEpoch_++;
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& s = *entries_[i].state;
    if (!s.done && !s.running && s.wait == WaitKind::EndOfFrame && s.issuedEndOfFrame <= epoch) Resume(s);
  }
  --depth_;
  Compact();
}

void RoutineScheduler::Resume(RoutineState& s) {
  // The old wait is cleared before resuming, because the coroutine sets its next one while it
  // runs.
  s.wait = WaitKind::None;
  s.until = nullptr;
  s.childEnded = false;
  s.running = true;
  ++depth_;
  s.handle.resume();
  --depth_;
  s.running = false;
  if (s.handle.done()) {
    // The fault is read before Finish destroys the promise. Waiters go on even after a fault.
    if (s.handle.promise().fault) Log::Exception(s.handle.promise().fault);
    Finish(s);
  } else if (s.stopped) {
    Kill(s);
  }
}

void RoutineScheduler::Finish(RoutineState& s) {
  s.done = true;
  s.handle.destroy();
  s.handle = {};
  // The awaiting routines go on in the same frame, right after the one they waited for.
  const std::vector<std::uint64_t> waiters = std::move(s.waiters);
  for (std::uint64_t id : waiters) {
    if (RoutineState* waiter = Lookup(id); waiter && !waiter->done && waiter->wait == WaitKind::Child) {
      Resume(*waiter);
    }
  }
}

void RoutineScheduler::Kill(RoutineState& s) {
  if (s.running) {
    s.stopped = true;
    return;
  }
  // Marked first, so a Stop call from a destructor in the coroutine frame finds the routine
  // already ended.
  s.done = true;
  if (s.handle) s.handle.destroy();
  s.handle = {};
  // The routines that awaited this one are not left waiting for ever.
  for (std::uint64_t id : s.waiters) {
    if (RoutineState* waiter = Lookup(id); waiter && !waiter->done && waiter->wait == WaitKind::Child) {
      waiter->childEnded = true;
    }
  }
  s.waiters.clear();
}

void RoutineScheduler::Compact() {
  if (depth_ > 0) return;
  std::erase_if(entries_, [](const Entry& e) { return e.state->done; });
}

}  // namespace Engine
