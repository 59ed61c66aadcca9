#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {
class SceneObject;
}

namespace Scenarios {

// A finger on the screen for scenario steps: gestures played into Engine::Input one change per frame,
// so that the event system sees every press, move and release in a frame of its own (a release and
// the next press in one frame would land both at the second place). Positions are the engine's: pixels
// from the bottom-left corner. Main thread only.
class ScenarioPointer {
 public:
  struct Touch {
    Engine::Vector2 position;
    bool pressed = false;
    Engine::Vector2 wheel;  // notches turned in this change
  };

  static std::vector<Touch> Tap(Engine::Vector2 position);
  // Pressed at `from`, moved to `to` over a few frames, released there.
  static std::vector<Touch> Drag(Engine::Vector2 from, Engine::Vector2 to);
  // The pointer moved to `position`, then the wheel turned there by `notches` (up when above 0).
  static std::vector<Touch> Scroll(Engine::Vector2 position, float notches);

  // A point given from the top-left corner, as a picture of the screen reads, at the pixel's centre.
  static Engine::Vector2 FromTopLeft(Engine::Vector2 point);
  // The centre of the object's rectangle on the screen; none for an object without one.
  static std::optional<Engine::Vector2> Centre(const Engine::SceneObject& object);
  // The middle of the link `id` in the text label on the object; none, with why, when there is none.
  static std::optional<Engine::Vector2> LinkCentre(Engine::SceneObject& object, const std::string& id,
                                                   std::string& problem);

  // Plays these in place of what was still to come; the frame rule holds across gestures.
  void Start(std::vector<Touch> touches);
  // Applies the next change unless one was applied in this frame; true once all have been.
  bool Advance(int frame);

 private:
  std::vector<Touch> touches_;
  std::size_t next_ = 0;
  std::optional<int> lastFrame_;
};

}  // namespace Scenarios
