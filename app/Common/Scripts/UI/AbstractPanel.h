#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/Common/Scripts/CachedComponents.h"
#include "engine/core/Event.h"

namespace Vantori::Common::UI {

// The base of every screen and overlay: a show/hide state machine with events, delayed show and hide
// (the delayed calls "Show" and "Hide", which run also while the object is inactive), and a hide that
// can wait for its OnHide subscribers (an out-animation) to call the continuation before the object is
// deactivated. Runs before ordinary components in every phase. Main thread only.
class AbstractPanel : public ::Common::Scripts::CachedComponents {
 public:
  static constexpr int ExecutionOrder = -100;

  enum class State : std::int32_t {
    None = 0,  // first frame not yet run
    Hidden = 1,
    Shown = 2,
    HiddenToShownDelayed = 3,
    ShownToHiddenDelayed = 4,
  };

  // Called by an OnHide subscriber when the panel may finish hiding; calling it again is harmless.
  using HideContinuation = std::function<void()>;

  AbstractPanel();

  // No guard: showing a shown panel refreshes it and raises OnShow again.
  void Show();
  void Hide();
  void ShowDelayed(float delay);
  void HideDelayed(float delay);
  void ShowForDuration(float showDuration);
  // Sets the interactable flag of a canvas group on the panel's own object, if it has one.
  void SetInteractable(bool interactable);
  // Refreshes the panel's controls; called before every show and on the first frame.
  virtual void UpdateContent() {}

  bool IsShown() const { return _state == State::Shown; }
  bool IsHidden() const { return _state == State::Hidden; }
  bool IsShownOrWillbeShown() const {
    return _state == State::Shown || _state == State::HiddenToShownDelayed;
  }
  bool IsHiddenOrWillBeHidden() const {
    return _state == State::Hidden || _state == State::ShownToHiddenDelayed;
  }
  State CurrentState() const { return _state; }

  // Subscribe and unsubscribe; only the panel raises them. OnShow and OnBeforeHide start with one
  // do-nothing subscriber; OnHide starts with none, and any subscriber makes a hide wait for the
  // continuation.
  Engine::Event<>& OnShow() { return _onShow; }
  Engine::Event<>& OnBeforeHide() { return _onBeforeHide; }
  Engine::Event<HideContinuation>& OnHide() { return _onHide; }

  // Set in the scene.
  bool StartsHidden() const { return _startsHidden; }
  void SetStartsHidden(bool startsHidden) { _startsHidden = startsHidden; }
  bool DeactivateOnHide() const { return _deactivateOnHide; }
  void SetDeactivateOnHide(bool deactivateOnHide) { _deactivateOnHide = deactivateOnHide; }

 protected:
  // Subclasses that override these call the base version too.
  void OnFirstFrame() override;
  void OnDisable() override;
  virtual void OnHideDebugOverride() {}
  virtual void OnShowDebugOverride() {}

  void SetState(State state) { _state = state; }

 private:
  void CancelShowAndHide();
  // A hidden panel's object stays active only when it does not deactivate on hide.
  void ApplyHiddenActivation();

  bool _startsHidden = true;
  bool _deactivateOnHide = true;
  State _state = State::None;
  Engine::Event<> _onShow{[] {}};
  Engine::Event<> _onBeforeHide{[] {}};
  Engine::Event<HideContinuation> _onHide;
};

std::string_view EnumName(AbstractPanel::State state);

}  // namespace Vantori::Common::UI
