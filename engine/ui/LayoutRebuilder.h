#pragma once

namespace Engine {

class RectTransform;

// Schedules and runs the layout pass of interface elements.
class LayoutRebuilder {
 public:
  // The layout of the element's layout root (the highest ancestor reached through layout groups) is
  // rebuilt in the next pass, before painting.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Runs the whole pass for the element and what lies under it now.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // The pass for one root: calculations and controls, horizontal then vertical.
  static void Rebuild(RectTransform& root);
};

}  // namespace Engine
