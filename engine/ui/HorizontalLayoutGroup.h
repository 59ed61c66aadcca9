#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Places the children in one row, left to right (right to left when reversed). Main thread.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace Engine
