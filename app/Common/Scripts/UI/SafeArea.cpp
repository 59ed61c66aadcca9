/*
 * Fits an element to the screen's safe area at creation by turning that area's pixel edges into
 * anchor fractions.
 */
#include "app/Common/Scripts/UI/SafeArea.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI {

void SafeArea::OnCreate() {
  const float width = static_cast<float>(Engine::Screen::Width());
  const float height = static_cast<float>(Engine::Screen::Height());
  // Both sizes are divisors below, so a zero must stop here.
  if (width <= 0.0f || height <= 0.0f) {
    Engine::Log::Warning("[SafeArea] The screen has no size yet; '" + Name() + "' keeps its anchors");
    return;
  }
  safeArea = Engine::Screen::SafeArea();
  // On a 1000 by 2000 screen, an area at (0, 100) sized 1000 by 1800 gives anchors (0, 0.05) and
  // (1, 0.95).
  minAnchor = {safeArea.x / width, safeArea.y / height};
  maxAnchor = {(safeArea.x + safeArea.width) / width, (safeArea.y + safeArea.height) / height};
  Engine::RectTransform* rect = CachedRectTransform();
  if (!rect) {
    Engine::Log::Warning("[SafeArea] '" + Name() + "' is not an interface element; nothing to anchor");
    return;
  }
  rect->SetAnchorMin(minAnchor);
  rect->SetAnchorMax(maxAnchor);
}

}  // namespace Common::Scripts::UI
