/*
 * Pending calls sit in one flat list, and cancelling only marks an entry. RunDue is the one place
 * that erases, so the indexes it collects stay valid while the operations it invokes schedule or
 * cancel further calls.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Time.h"

namespace Engine {

void DelayedCalls::Schedule(Component& target, std::string name, float delaySeconds) {
  calls_.push_back({Ref<Component>(target), &target, std::move(name),
                    Time::SinceStartAsDouble() + static_cast<double>(delaySeconds), nextSequence_++, false});
}

void DelayedCalls::Cancel(const Component& target, std::string_view name) {
  for (Call& c : calls_) {
    if (c.address == &target && c.name == name) c.cancelled = true;
  }
}

void DelayedCalls::CancelAll(const Component& target) {
  for (Call& c : calls_) {
    if (c.address == &target) c.cancelled = true;
  }
}

bool DelayedCalls::IsPending(const Component& target, std::string_view name) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) {
    return !c.cancelled && c.address == &target && c.name == name && c.target;
  });
}

void DelayedCalls::RunDue() {
  // A RunDue made from inside an invoked operation must do nothing, as it would refill due_ and
  // erase entries under the outer loop.
  if (running_) return;
  running_ = true;
  const double now = Time::SinceStartAsDouble() + kTimeTolerance;
  due_.clear();
  // Calls scheduled by the operations below are appended after this pass, so even one with a zero
  // delay waits for the next RunDue.
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    if (!calls_[i].cancelled && calls_[i].due <= now) due_.push_back(i);
  }
  std::sort(due_.begin(), due_.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                          : calls_[a].sequence < calls_[b].sequence;
  });
  for (std::size_t index : due_) {
    // Copy what the call needs: the operation may schedule more calls and grow the list.
    if (calls_[index].cancelled) continue;
    // Marked before the invocation, so the operation no longer sees itself as pending and can
    // schedule the same name again as a fresh entry.
    calls_[index].cancelled = true;
    Component* target = calls_[index].target.Get();
    const std::string name = calls_[index].name;
    if (target) target->CallInvocable(name);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled || !c.target; });
  running_ = false;
}

}  // namespace Engine
