#pragma once

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI::Utils {

// A content size fitter whose result is kept within limits (interface units). After each fit it
// centres both anchors of the element and clamps that axis's size; a minimum above the maximum wins.
// The limits are read at each layout pass. Main thread.
class EnhancedContentSizeFitter : public Engine::ContentSizeFitter {
 public:
  float minWidth = 0.0f;
  float maxWidth = 500.0f;
  float minHeight = 0.0f;
  float maxHeight = 500.0f;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

 private:
  void CentreAndClamp(Engine::RectAxis axis, float min, float max);
};

}  // namespace Common::Scripts::UI::Utils
