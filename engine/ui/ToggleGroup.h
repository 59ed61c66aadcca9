#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {

class Toggle;

// Keeps at most one of its toggles on: the toggles that name it as their group and are enabled. Unless
// switching off is allowed, one stays on; on its first frame the group sets that right (the first
// toggle comes on when none is, extra ones go off). Main thread only.
class ToggleGroup : public Component {
 public:
  bool AllowSwitchOff() const { return allowSwitchOff_; }
  void SetAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

  bool AnyTogglesOn() const;
  // The registered toggles that are on, in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  Toggle* GetFirstActiveToggle() const;

  // Turns every other toggle of the group off, raising their callbacks when `notify`.
  void NotifyToggleOn(Toggle& toggle, bool notify = true);
  void SetAllTogglesOff(bool notify = true);
  void EnsureValidState();

  // Toggles register themselves while enabled.
  void RegisterToggle(Toggle& toggle);
  void UnregisterToggle(Toggle& toggle);

 protected:
  void OnFirstFrame() override { EnsureValidState(); }

 private:
  std::vector<Toggle*> Toggles() const;

  bool allowSwitchOff_ = false;
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace Engine
