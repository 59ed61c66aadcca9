#pragma once

namespace Engine {
class Transform;
}  // namespace Engine

// Operations on a transform's children. Main thread.
namespace Common::Scripts::UI::TransformExtensions {

// Destroys every child object now (not at the end of the frame). The children are listed first, so
// none is skipped while the list of children shrinks.
void RemoveAllChildrenImmediate(Engine::Transform& transform);

}  // namespace Common::Scripts::UI::TransformExtensions
