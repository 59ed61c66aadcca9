#pragma once

namespace Engine {
class RectTransform;
}  // namespace Engine

// Sets one edge of an element as an inset from its anchors (canvas units), leaving the other edges.
// Main thread.
namespace Common::Scripts::UI::RectTransformExtensions {

// Lower-left offset x ← left.
void SetLeft(Engine::RectTransform& rt, float left);
// Upper-right offset x ← −right.
void SetRight(Engine::RectTransform& rt, float right);
// Upper-right offset y ← −top.
void SetTop(Engine::RectTransform& rt, float top);
// Lower-left offset y ← bottom.
void SetBottom(Engine::RectTransform& rt, float bottom);

}  // namespace Common::Scripts::UI::RectTransformExtensions
