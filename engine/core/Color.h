#pragma once

#include <string>
#include <string_view>

namespace Engine {

// A colour with straight alpha, each channel nominally in [0, 1]. A default colour is all zeros.
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

  static const Color White;
  static const Color Black;
  static const Color Clear;

  // Hue, saturation and value, each in [0, 1] (a hue of 1 is red again); alpha 1.
  static Color HSVToRGB(float h, float s, float v);
  static void RGBToHSV(Color rgb, float& h, float& s, float& v);

  friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline constexpr Color Color::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::Clear{0.0f, 0.0f, 0.0f, 0.0f};

// "RGBA(r, g, b, a)", each channel written with formatSpec ("F3" when empty).
std::string ToString(const Color& value, std::string_view formatSpec);

}  // namespace Engine
