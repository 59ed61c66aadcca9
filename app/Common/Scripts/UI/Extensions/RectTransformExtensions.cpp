/*
 * Moves one edge at a time by rewriting one component of an offset corner and reading the other
 * back, so the neighbouring edge stays put.
 */
#include "app/Common/Scripts/UI/Extensions/RectTransformExtensions.h"

#include "engine/ui/RectTransform.h"

namespace Common::Scripts::UI::RectTransformExtensions {

void SetLeft(Engine::RectTransform& rt, float left) {
  rt.SetOffsetMin({left, rt.OffsetMin().y});
}

void SetRight(Engine::RectTransform& rt, float right) {
  // Stored negated, since positive offsets point outward here: an inset of 20 becomes −20.
  rt.SetOffsetMax({-right, rt.OffsetMax().y});
}

void SetTop(Engine::RectTransform& rt, float top) {
  rt.SetOffsetMax({rt.OffsetMax().x, -top});
}

void SetBottom(Engine::RectTransform& rt, float bottom) {
  rt.SetOffsetMin({rt.OffsetMin().x, bottom});
}

}  // namespace Common::Scripts::UI::RectTransformExtensions
