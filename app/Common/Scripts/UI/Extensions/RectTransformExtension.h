#pragma once

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

// An element's canvas and its size in screen pixels. The pixel sizes read the anchor span as a share
// of the whole screen, so they are exact for an element whose parent covers the screen. Main thread.
namespace Common::Scripts::UI::RectTransformExtension {

// The nearest enabled canvas on the element or above it, or null.
Engine::Canvas* GetCanvas(const Engine::RectTransform& rectTransform);
// Anchor span × screen size + size difference × the canvas's scale factor. Callers check GetCanvas
// first; without a canvas the size difference counts at scale 1 and a warning is logged.
float GetWidthInPixels(const Engine::RectTransform& rectTransform);
float GetHeightInPixels(const Engine::RectTransform& rectTransform);

}  // namespace Common::Scripts::UI::RectTransformExtension
