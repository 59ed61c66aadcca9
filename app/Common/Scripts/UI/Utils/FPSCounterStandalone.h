#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Common::Scripts::UI::Utils {

// A self-contained frame-rate overlay for any scene object: on its first frame it makes its object a
// screen canvas drawn over all others, with a label "Text" in the top-left corner, and from then on
// shows the rate of each frame in real time ("30 fps"). Main thread only; it owns nothing beyond the
// label it created.
class FPSCounterStandalone : public Engine::Component {
 public:
  // Sorting order of the overlay's canvas: in front of every other canvas.
  static constexpr int OverlaySortingOrder = 32767;

  Engine::Text* FpsText() const { return _fpsText.Get(); }
  // The last rate computed, or 0 before the first frame with a measurable duration.
  float FpsToDisplay() const { return _fpsToDisplay; }

 protected:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  Engine::Ref<Engine::Text> _fpsText;
  float _fpsToDisplay = 0.0f;
};

}  // namespace Common::Scripts::UI::Utils
