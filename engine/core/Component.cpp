/*
 * Passes a component's requests on to its owner and scene. Routines and delayed calls are handed
 * to the scene with this component as their owner, while the named operations stay in the
 * component's own map.
 */
#include "engine/core/Component.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace Engine {

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

Scene& Component::GetScene() const {
  return owner_->GetScene();
}

const std::string& Component::Name() const {
  return owner_->Name();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first, so the refresh sees the new value. On an inactive object, or before
  // there is an owner, only the flag changes.
  if (owner_ && owner_->ActiveInHierarchy()) GetScene().RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->ActiveInHierarchy() && IsAlive();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsActiveAndEnabled()) {
    Log::Warning("Routine couldn't be started because the object '" + Name() + "' is not active");
    // The caller gets an empty handle and the routine is not started.
    return {};
  }
  return GetScene().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle routine) {
  GetScene().Routines().Stop(routine);
}

void Component::StopAllRoutines() {
  GetScene().Routines().StopAll(*this);
}

void Component::RegisterInvocable(std::string name, std::function<void()> operation) {
  // Registering a name again replaces its earlier operation.
  invocables_[std::move(name)] = std::move(operation);
}

void Component::Invoke(std::string_view name, float delaySeconds) {
  if (!invocables_.contains(std::string(name))) {
    Log::Error("Trying to Invoke method: " + Name() + "." + std::string(name) + " couldn't be called.");
    return;
  }
  // Only the name is scheduled, not the function; CallInvocable looks it up in the map when it
  // runs, so it uses the operation registered at that moment.
  GetScene().Calls().Schedule(*this, std::string(name), delaySeconds);
}

void Component::CancelInvoke(std::string_view name) {
  GetScene().Calls().Cancel(*this, name);
}

void Component::CancelInvoke() {
  GetScene().Calls().CancelAll(*this);
}

bool Component::IsInvoking(std::string_view name) const {
  return GetScene().Calls().IsPending(*this, name);
}

void Component::CallInvocable(std::string_view name) {
  auto it = invocables_.find(std::string(name));
  if (it == invocables_.end()) {
    Log::Error("Trying to Invoke method: " + Name() + "." + std::string(name) + " couldn't be called.");
    return;
  }
  Guarded(it->second);
}

}  // namespace Engine
