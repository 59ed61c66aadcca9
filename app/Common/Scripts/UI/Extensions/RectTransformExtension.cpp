/*
 * Works out an element's size in screen pixels from its anchors, its size delta and the scale of
 * its canvas.
 */
#include "app/Common/Scripts/UI/Extensions/RectTransformExtension.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI::RectTransformExtension {

namespace {

float ScaleFactorOf(const Engine::RectTransform& rectTransform) {
  if (const Engine::Canvas* canvas = GetCanvas(rectTransform)) return canvas->ScaleFactor();
  Engine::Log::Warning("[RectTransformExtension] '" + rectTransform.Owner().Name() +
                       "' has no canvas; its size is taken at scale 1");
  return 1.0f;
}

}  // namespace

// The search starts at the element's own object and climbs, passing over disabled canvases.
Engine::Canvas* GetCanvas(const Engine::RectTransform& rectTransform) {
  for (const Engine::SceneObject* o = &rectTransform.Owner(); o; o = o->Parent()) {
    if (Engine::Canvas* canvas = o->GetComponent<Engine::Canvas>(); canvas && canvas->Enabled())
      return canvas;
  }
  return nullptr;
}

float GetWidthInPixels(const Engine::RectTransform& rectTransform) {
  const float span = rectTransform.AnchorMax().x - rectTransform.AnchorMin().x;
  // The anchor span counts as a share of the whole screen, not of the parent. Anchors 0.25 to 0.75
  // on a 1000 pixel screen, with delta 40 at scale 2, give 500 + 80 = 580.
  return span * static_cast<float>(Engine::Screen::Width()) +
         rectTransform.SizeDelta().x * ScaleFactorOf(rectTransform);
}

float GetHeightInPixels(const Engine::RectTransform& rectTransform) {
  const float span = rectTransform.AnchorMax().y - rectTransform.AnchorMin().y;
  // A negative delta shrinks a stretched element: 2000 - 100 * 1.5 = 1850.
  return span * static_cast<float>(Engine::Screen::Height()) +
         rectTransform.SizeDelta().y * ScaleFactorOf(rectTransform);
}

}  // namespace Common::Scripts::UI::RectTransformExtension
