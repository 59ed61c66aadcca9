#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"

namespace Engine {

std::string ToString(const Color& value, std::string_view formatSpec) {
  if (formatSpec.empty()) formatSpec = "F3";
  return "RGBA(" + FormatValue(value.r, formatSpec) + ", " + FormatValue(value.g, formatSpec) + ", " +
         FormatValue(value.b, formatSpec) + ", " + FormatValue(value.a, formatSpec) + ")";
}

Color Color::HSVToRGB(float h, float s, float v) {
  h = (h - std::floor(h)) * 6.0f;
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  const int sector = std::min(static_cast<int>(h), 5);
  const float f = h - static_cast<float>(sector);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
  const float high = std::max({rgb.r, rgb.g, rgb.b});
  const float low = std::min({rgb.r, rgb.g, rgb.b});
  const float range = high - low;
  v = high;
  s = high > 0.0f ? range / high : 0.0f;
  if (range <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sixths = 0.0f;
  if (high == rgb.r) {
    sixths = (rgb.g - rgb.b) / range;
  } else if (high == rgb.g) {
    sixths = 2.0f + (rgb.b - rgb.r) / range;
  } else {
    sixths = 4.0f + (rgb.r - rgb.g) / range;
  }
  h = sixths / 6.0f;
  if (h < 0.0f) h += 1.0f;
}

}  // namespace Engine
