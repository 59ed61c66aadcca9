/*
 * Builds poses and adds or subtracts them field by field.
 */
#include "app/Common/Scripts/UI/UiKeyframe.h"

namespace Framework::Anim {

namespace {

// Nothing is clamped: with sign -1, a red of 0.25 and one of 0.75 give -0.5.
Engine::Color Combine(Engine::Color a, Engine::Color b, float sign) {
  return {a.r + sign * b.r, a.g + sign * b.g, a.b + sign * b.b, a.a + sign * b.a};
}

}  // namespace

UiKeyframe::UiKeyframe(Engine::Vector3 position, Engine::Vector3 rotation, Engine::Vector3 scale,
                       Engine::Color graphicColor, float canvasGroupAlpha)
    : position(position),
      rotation(rotation),
      scale(scale),
      graphicColor(graphicColor),
      canvasGroupAlpha(canvasGroupAlpha) {}

// A default pose is not neutral here: its scale, colour and alpha are one, so adding it raises
// each of these by one.
UiKeyframe operator+(const UiKeyframe& a, const UiKeyframe& b) {
  return {a.position + b.position, a.rotation + b.rotation, a.scale + b.scale,
          Combine(a.graphicColor, b.graphicColor, 1.0f), a.canvasGroupAlpha + b.canvasGroupAlpha};
}

// Angles are subtracted as plain numbers: 350 minus 10 degrees gives 340, not -20.
UiKeyframe operator-(const UiKeyframe& a, const UiKeyframe& b) {
  return {a.position - b.position, a.rotation - b.rotation, a.scale - b.scale,
          Combine(a.graphicColor, b.graphicColor, -1.0f), a.canvasGroupAlpha - b.canvasGroupAlpha};
}

}  // namespace Framework::Anim
