#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"

namespace Vantori::Solvey {

// The mask view of the tuning bar: while it is on, the effect's decision tints the live picture (the
// keyed or replaced area in magenta, its soft edge as a fading tint), so the user sees what the effect
// takes while setting up the cloth and the light. It is drawn over the picture on the screen, never into
// the effect's output, so no take or photo holds it. It lives on the mask toggle's object: hidden with
// the toggle during a take, and off at every start. Main thread only.
class SolveyMaskView : public Engine::Component {
 public:
  // Set in the scene: the picture over the live picture, the same size, that shows the tint.
  void SetOverlay(Engine::RawImage* overlay) { _overlay = overlay; }
  bool IsShown() const { return _shown; }
  void SetShown(bool shown);

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  void ShowOverlay(bool show);

  Engine::Ref<Engine::RawImage> _overlay;
  bool _shown = false;
  std::unique_ptr<Engine::Texture2D> _tint;
  std::vector<float> _weights;
};

}  // namespace Vantori::Solvey
