#pragma once

#include <vector>

#include "engine/core/Vector2.h"

namespace Engine {

class Graphic;
class Scene;

// Finds the interface elements under a screen point (pixels, y up), front to back as they are
// painted: top-level canvases by sorting order (higher first; among equals the later one), within a
// canvas the graphics in reverse hierarchy order. A graphic counts when it is active, a raycast
// target, the point lies in its rectangle (turned or scaled as it is) and inside every mask above it,
// no canvas group above it lets the pointer through, and the graphic accepts the point. Its colour
// does not matter: a fully transparent image still catches the pointer. Main thread only.
class UiRaycaster {
 public:
  static std::vector<Graphic*> RaycastAll(const Scene& scene, Vector2 screenPoint);
  // The front-most hit, or null.
  static Graphic* Raycast(const Scene& scene, Vector2 screenPoint);
};

}  // namespace Engine
