#pragma once

#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

// The root of an interface drawn over the screen. A top-level canvas covers the whole screen: its
// rectangle is the screen size divided by the scale factor, which maps the reference resolution onto
// the screen (matching width and height by MatchWidthOrHeight: 0 width, 1 height, between them a
// logarithmic blend). Canvases paint in SortingOrder (higher in front), each in hierarchy order.
// A canvas nested in another is only a grouping.
class Canvas : public UIBehaviour {
 public:
  Vector2 ReferenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(Vector2 resolution) { referenceResolution_ = resolution; }
  float MatchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  int SortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Canvas units to screen pixels, from the current screen size.
  float ScaleFactor() const;
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Places a top-level canvas over the whole screen.
  void UpdateRootRect();

  // Brings the layout of every canvas of the current scene up to date now.
  static void ForceUpdateCanvases();

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  Vector2 referenceResolution_{1080.0f, 1920.0f};
  float match_ = 0.5f;
  int sortingOrder_ = 0;
};

}  // namespace Engine
