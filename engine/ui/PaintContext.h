#pragma once

#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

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
  // The line lies inside `local`, so a mask on the same rectangle keeps all of it.
  virtual void StrokeRoundedRect(const Rect& local, float radius, float width, Color color) = 0;
  virtual void FillEllipse(const Rect& local, Color color) = 0;
  // Draws the part `uv` (0..1, origin bottom-left) of a texture into `local`, tinted.
  virtual void DrawTexture(const Texture& texture, const Rect& local, const Rect& uv, Color tint) = 0;
  // Draws triangles with per-vertex colour, textured when a texture is given.
  virtual void DrawMesh(const UiMesh& mesh, const Texture* texture) = 0;

  // Limits the calls up to the matching PopClip to a rectangle, with round corners when radius > 0.
  virtual void PushClipRect(const Rect& local, float radius) = 0;
  // Limits them to a circular sector: from startDegrees (0 along +x, 90 along +y) over sweepDegrees
  // (positive counter-clockwise, negative clockwise).
  virtual void PushClipSector(Vector2 center, float radius, float startDegrees, float sweepDegrees) = 0;
  virtual void PopClip() = 0;
};

}  // namespace Engine
