#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Places the children in one column, top to bottom (bottom to top when reversed). Main thread.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
};

}  // namespace Engine
