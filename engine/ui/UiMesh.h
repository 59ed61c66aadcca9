#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace Engine {

// Geometry that a graphic builds itself: vertices in the element's own coordinates with texture
// coordinates (0..1, origin bottom-left) and a colour each, joined into triangles.
struct UiVertex {
  Vector3 position;
  Vector2 uv;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  void Clear() {
    vertices.clear();
    indices.clear();
  }
  // Four corners in order around the quad, as two triangles.
  void AddQuad(const UiVertex& a, const UiVertex& b, const UiVertex& c, const UiVertex& d) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    vertices.insert(vertices.end(), {a, b, c, d});
    indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
  }
};

}  // namespace Engine
