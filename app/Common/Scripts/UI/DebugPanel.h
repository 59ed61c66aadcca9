#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

namespace Vantori::Common::UI {

// The hidden panel of tuning fields. Other components fill its container at run time; the fields
// themselves are made by the panel's field factory.
class DebugPanel : public AbstractPanel {
 public:
  // Set in the scene: the container that receives the fields.
  Engine::RectTransform* Root() const { return _slidersRoot.Get(); }
  void SetSlidersRoot(Engine::RectTransform* root) { _slidersRoot = root; }

 private:
  Engine::Ref<Engine::RectTransform> _slidersRoot;
};

}  // namespace Vantori::Common::UI
