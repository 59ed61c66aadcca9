#pragma once

#include "engine/ui/PaintContext.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace Engine {

class CairoTextureCache;

// The painter's PaintContext, drawing antialiased with Cairo. A graphic that draws with Cairo itself
// (text) gets it with dynamic_cast and keeps to this contract:
// - Cairo() is the frame's context. Its current matrix maps the graphic's local coordinates (canvas
//   units, y up, origin at the pivot) to surface pixels (y down), so text flips y locally. Its clip
//   already holds the masks of the element and its ancestors.
// - Alpha() is the canvas-group alpha: multiply it into every colour (or use cairo_paint_with_alpha).
// - Leave the context as found: change state only between cairo_save and cairo_restore, combine
//   matrices with cairo_transform (never cairo_set_matrix or cairo_identity_matrix) and never
//   cairo_reset_clip. Leave no current path.
// Untextured meshes are Gouraud-shaded where a triangle's vertex colours differ (a Cairo mesh
// pattern) and filled flat elsewhere; textured meshes map each triangle's uv affinely and take the
// triangle's average vertex colour as the tint. Runs of adjacent triangles that share a uv mapping and
// colour are filled as one shape, so the edges between them show no seams.
// Owned by the painter; main thread only.
class CairoPaintContext final : public PaintContext {
 public:
  explicit CairoPaintContext(CairoTextureCache& textures) : textures_(textures) {}

  // The painter starts each graphic with the context already placed and clipped for it.
  void Begin(cairo_t* cairo, float alpha);
  cairo_t* Cairo() const { return cairo_; }
  float Alpha() const override { return alpha_; }

  void FillRect(const Rect& local, Color color) override;
  void FillRoundedRect(const Rect& local, float radius, Color color) override;
  void StrokeRoundedRect(const Rect& local, float radius, float width, Color color) override;
  void FillEllipse(const Rect& local, Color color) override;
  void DrawTexture(const Texture& texture, const Rect& local, const Rect& uv, Color tint) override;
  void DrawMesh(const UiMesh& mesh, const Texture* texture) override;
  void PushClipRect(const Rect& local, float radius) override;
  void PushClipSector(Vector2 center, float radius, float startDegrees, float sweepDegrees) override;
  void PopClip() override;
  // Undoes clips the graphic left pushed; the painter calls it after each graphic.
  void End();
  // Adds a rectangle with corners rounded by `radius` (square at 0) to the context's path.
  static void RoundedRectPath(cairo_t* cairo, const Rect& local, float radius);

 private:
  class MeshRun;

  void RoundedRectPath(const Rect& local, float radius) { RoundedRectPath(cairo_, local, radius); }
  void FillPath(Color color);
  // Fills the current path with the texture, `map` taking local coordinates to texel coordinates.
  void FillPathWithTexture(const Texture& texture, const cairo_matrix_t& map, Color tint);

  CairoTextureCache& textures_;
  cairo_t* cairo_ = nullptr;
  float alpha_ = 1.0f;
  int clipDepth_ = 0;
};

}  // namespace Engine
