#pragma once

#include <cstddef>
#include <memory>

namespace Engine {

class Scene;
class PaintSurface;

// Paints every active top-level canvas of a scene into a surface, lowest sorting order first, each
// canvas's graphics in hierarchy order, clipped by rectangular masks and faded by canvas groups. The
// surface is cleared to opaque black first. Runs the scene's interface layout pass before painting.
// Keeps converted copies of textures between frames. Main thread only.
class ScenePainter {
 public:
  ScenePainter();
  ~ScenePainter();
  ScenePainter(const ScenePainter&) = delete;
  ScenePainter& operator=(const ScenePainter&) = delete;

  void Paint(Scene& scene, PaintSurface& surface);
  // Converted textures kept for the next frame, tinted copies included.
  std::size_t CachedTextureCount() const;

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

}  // namespace Engine
