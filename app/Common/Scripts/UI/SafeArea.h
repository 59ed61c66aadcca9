#pragma once

#include "app/Common/Scripts/CachedComponents.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

namespace Common::Scripts::UI {

// Anchors its element to the screen's safe area (the part not covered by notches and system bars),
// read once when the component is created; later changes of the safe area are not followed. The
// element's parent should cover the whole screen. Main thread.
class SafeArea : public CachedComponents {
 public:
  // The safe area in pixels as read on creation.
  Engine::Rect GetSafeArea() const { return safeArea; }
  Engine::Vector2 MinAnchor() const { return minAnchor; }
  Engine::Vector2 MaxAnchor() const { return maxAnchor; }

 protected:
  void OnCreate() override;

 private:
  Engine::Rect safeArea;
  Engine::Vector2 minAnchor;
  Engine::Vector2 maxAnchor;
};

}  // namespace Common::Scripts::UI
