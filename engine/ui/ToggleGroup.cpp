/*
 * Keeps a list of member toggles and switches the others off when one comes on. The switching goes
 * back through each toggle's own setter, which asks the group in turn, so the order of state
 * changes matters.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace Engine {

std::vector<Toggle*> ToggleGroup::Toggles() const {
  std::vector<Toggle*> toggles;
  for (const Ref<Toggle>& ref : toggles_) {
    if (Toggle* t = ref.Get()) toggles.push_back(t);
  }
  return toggles;
}

bool ToggleGroup::AnyTogglesOn() const {
  return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> active;
  for (Toggle* t : Toggles()) {
    if (t->IsOn()) active.push_back(t);
  }
  return active;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  for (Toggle* t : Toggles()) {
    if (t->IsOn()) return t;
  }
  return nullptr;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
  // `toggle` must already be registered and on: another toggle going off then finds one on and
  // does not switch itself back.
  for (Toggle* t : Toggles()) {
    if (t != &toggle) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool allowed = allowSwitchOff_;
  // Otherwise the last toggle going off would turn itself back on.
  allowSwitchOff_ = true;
  for (Toggle* t : Toggles()) notify ? t->SetIsOn(false) : t->SetIsOnWithoutNotify(false);
  allowSwitchOff_ = allowed;
}

void ToggleGroup::EnsureValidState() {
  const std::vector<Toggle*> toggles = Toggles();
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles.empty()) toggles.front()->SetIsOn(true);
  // Collected after the step above, in registration order, so the earliest toggle that is on stays
  // on.
  const std::vector<Toggle*> active = ActiveToggles();
  for (std::size_t i = 1; i < active.size(); ++i) active[i]->SetIsOn(false);
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
  const bool known =
      std::any_of(toggles_.begin(), toggles_.end(), [&](const Ref<Toggle>& r) { return r.Get() == &toggle; });
  if (!known) toggles_.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& r) { return !r || r.Get() == &toggle; });
}

}  // namespace Engine
