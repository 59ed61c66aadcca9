#pragma once

#include <string_view>

namespace Engine {

// The standard easing curves in their usual numbered order. Unset is what a tween uses when it is not
// given a curve, and eases like OutQuad.
enum class Ease {
  Unset = 0,
  Linear = 1,
  InSine = 2,
  OutSine,
  InOutSine,
  InQuad = 5,
  OutQuad,
  InOutQuad,
  InCubic = 8,
  OutCubic,
  InOutCubic,
  InQuart = 11,
  OutQuart,
  InOutQuart,
  InQuint = 14,
  OutQuint,
  InOutQuint,
  InExpo = 17,
  OutExpo,
  InOutExpo,
  InCirc = 20,
  OutCirc,
  InOutCirc,
  InElastic = 23,
  OutElastic,
  InOutElastic,
  InBack = 26,
  OutBack,
  InOutBack,
  InBounce = 29,
  OutBounce,
  InOutBounce,
};

std::string_view EnumName(Ease ease);

// The curve's value at progress t, clamped to [0, 1]: exactly 0 at the start and 1 at the end; the
// elastic and back curves leave [0, 1] on the way. A value outside the enumeration eases like Unset.
float Evaluate(Ease ease, float t);

}  // namespace Engine
