#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"

namespace Engine {

class Texture;
struct UiMesh;

// What a graphic paints with. Coordinates are the graphic's own (its RectTransform's rectangle
// space: origin at the pivot, y up); the painter has already set up the element's placement on the
// screen, its clipping and its canvas-group alpha, which every call below applies.
class PaintContext {
 public:
  virtual ~PaintContext() = default;

  // The combined canvas-group alpha of the graphic being painted.
  virtual float Alpha() const = 0;
  virtual void FillRect(const Rect& local, Color color) = 0;
  virtual void FillRoundedRect(const Rect& local, float radius, Color color) = 0;
  virtual void StrokeRoundedRect(const Rect& local, float radius, float width, Color color) = 0;
  virtual void FillEllipse(const Rect& local, Color color) = 0;
  // Draws the part `uv` (0..1, origin bottom-left) of a texture into `local`, tinted.
  virtual void DrawTexture(const Texture& texture, const Rect& local, const Rect& uv, Color tint) = 0;
  // Draws triangles with per-vertex colour, textured when a texture is given.
  virtual void DrawMesh(const UiMesh& mesh, const Texture* texture) = 0;
};

}  // namespace Engine
