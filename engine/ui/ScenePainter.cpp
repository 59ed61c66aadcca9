/*
 * Turns a scene into pixels through Cairo. Paint runs the layout pass, wraps the frame's memory in
 * a Cairo surface, clears it, lists the root canvases in sorting order and paints the graphics of
 * each in turn. A graphic is painted inside a saved state with its own mask clip and matrix. When
 * one throws or upsets Cairo, PaintGraphic returns false and Paint goes on with a new context.
 * Cache holds what lasts between frames.
 */
#include "engine/ui/ScenePainter.h"

#include <cairo.h>

#include <cmath>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/CairoPaintContext.h"
#include "engine/ui/CairoTextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdate.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PaintSurface.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// The element's placement on the surface: its world matrix seen from the front (z dropped), with y
// turned downwards. False when the element is seen edge-on and covers no area.
bool Placement(const RectTransform& rect, double surfaceHeight, cairo_matrix_t& matrix) {
  const Matrix4x4 world = rect.LocalToWorldMatrix();
  const double xx = world.m[0][0], xy = world.m[0][1], x0 = world.m[0][3];
  // Cairo's y runs downwards, so the second row changes sign and the offset is taken from the
  // surface height: with a height of 600, a world y of 100 lands at 500.
  const double yx = -world.m[1][0], yy = -world.m[1][1], y0 = surfaceHeight - world.m[1][3];
  const double det = xx * yy - xy * yx;
  // Setting a matrix that cannot be inverted would put the Cairo context into an error state, so
  // such elements are refused here.
  if (!std::isfinite(det) || std::fabs(det) < 1e-12 || !std::isfinite(x0) || !std::isfinite(y0)) return false;
  cairo_matrix_init(&matrix, xx, yx, xy, yy, x0, y0);
  return true;
}

}  // namespace

struct ScenePainter::Cache {
  // Declared before the paint context, which is built from it and destroyed first.
  CairoTextureCache textures;
  CairoPaintContext context{textures};
  cairo_surface_t* target = nullptr;
  const std::uint8_t* targetData = nullptr;
  int targetWidth = 0;
  int targetHeight = 0;
  std::vector<Ref<Canvas>> canvases;
  std::vector<Ref<Graphic>> graphics;

  ~Cache() { DropTarget(); }

  void DropTarget() {
    if (target) cairo_surface_destroy(target);
    target = nullptr;
    targetData = nullptr;
  }

  // A Cairo surface over the frame's pixels, kept while the frame keeps its memory and size.
  cairo_surface_t* TargetFor(PaintSurface& surface) {
    if (target && targetData == surface.Data() && targetWidth == surface.Width() &&
        targetHeight == surface.Height()) {
      return target;
    }
    DropTarget();
    if (surface.Width() <= 0 || surface.Height() <= 0) return nullptr;
    // The surface borrows the frame's pixels without owning them, so destroying it leaves them
    // alone.
    target = cairo_image_surface_create_for_data(surface.Data(), CAIRO_FORMAT_ARGB32, surface.Width(),
                                                 surface.Height(), surface.Stride());
    // Cairo reports failure through an error surface, not a null pointer; dropping it lets the
    // next frame try again.
    if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
      Log::Error(std::string("Could not paint into the frame: ") +
                 cairo_status_to_string(cairo_surface_status(target)));
      DropTarget();
      return nullptr;
    }
    targetData = surface.Data();
    targetWidth = surface.Width();
    targetHeight = surface.Height();
    return target;
  }

  void CollectRootCanvases(const Scene& scene) {
    canvases.clear();
    for (const auto& root : scene.Roots()) {
      root->Visit(
          [&](const SceneObject& o) {
            for (const auto& component : o.Components()) {
              auto* canvas = dynamic_cast<Canvas*>(component.get());
              if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
                canvases.emplace_back(canvas);
            }
            return true;
          },
          Inactive::Exclude);
    }
    // Insertion sort: stable, and no buffer to allocate for the handful of canvases.
    for (std::size_t i = 1; i < canvases.size(); ++i) {
      const Ref<Canvas> canvas = canvases[i];
      std::size_t j = i;
      // Strictly greater, so equal orders keep their hierarchy order: 2, 0, 2, 1 becomes 0, 1, 2,
      // 2 with the first 2 still ahead.
      for (; j > 0 && canvases[j - 1]->SortingOrder() > canvas->SortingOrder(); --j)
        canvases[j] = canvases[j - 1];
      canvases[j] = canvas;
    }
  }

  // Clips to every enabled mask on the object and above it; false when nothing is left to paint.
  static bool ClipToMasks(cairo_t* cr, const SceneObject& object, double surfaceHeight) {
    // Cairo intersects each new clip with the one in force, so masks add up in whatever order they
    // are met. The clip lasts until the caller restores its saved state.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
      for (const auto& component : o->Components()) {
        auto* mask = dynamic_cast<RectMask*>(component.get());
        if (!mask || !mask->IsActiveAndEnabled()) continue;
        const RectTransform* rect = mask->GetRectTransform();
        if (!rect) continue;
        const Rect area = rect->GetRect();
        cairo_matrix_t placement;
        if (area.width <= 0.0f || area.height <= 0.0f || !Placement(*rect, surfaceHeight, placement))
          return false;
        // The path is given in the mask's own coordinates, so its matrix must be set first; later
        // matrix changes do not move the clip.
        cairo_set_matrix(cr, &placement);
        cairo_new_path(cr);
        CairoPaintContext::RoundedRectPath(cr, area, mask->CornerRadius());
        cairo_clip(cr);
      }
    }
    // A graphic scrolled out of its mask (most tiles of a long grid) costs nothing to paint.
    double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
    cairo_clip_extents(cr, &left, &top, &right, &bottom);
    return right > left && bottom > top;
  }

  // Paints one graphic; false when it left the Cairo context unusable.
  bool PaintGraphic(cairo_t* cr, Graphic& graphic, double surfaceHeight) {
    const RectTransform* rect = graphic.GetRectTransform();
    if (!rect || graphic.GetColor().a <= 0.0f) return true;
    const float alpha = CanvasGroup::AlphaAt(graphic.Owner());
    if (alpha <= 0.0f) return true;
    bool healthy = true;
    cairo_save(cr);
    cairo_matrix_t placement;
    // Clipping can leave a mask's matrix behind, so the graphic's own is set only afterwards.
    if (ClipToMasks(cr, graphic.Owner(), surfaceHeight) && Placement(*rect, surfaceHeight, placement)) {
      cairo_set_matrix(cr, &placement);
      context.Begin(cr, alpha);
      try {
        graphic.Rebuild();
        graphic.Paint(context);
      } catch (...) {
        Log::Exception(std::current_exception());
        // The graphic may have left saved states behind; the frame goes on with a fresh context.
        healthy = false;
      }
      context.End();
    }
    cairo_restore(cr);
    // A Cairo error is sticky and silences all later drawing on the context. Checking after the
    // restore also catches a restore that found no matching save.
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
      Log::Error("Painting " + graphic.Owner().Name() + " failed (" +
                 cairo_status_to_string(cairo_status(cr)) + "); the frame goes on without it");
      healthy = false;
    }
    return healthy;
  }
};

ScenePainter::ScenePainter() : cache_(std::make_unique<Cache>()) {}

ScenePainter::~ScenePainter() = default;

std::size_t ScenePainter::CachedTextureCount() const {
  return cache_->textures.Count();
}

void ScenePainter::Paint(Scene& scene, PaintSurface& surface) {
  scene.Service<CanvasUpdate>().Run();
  cairo_surface_t* target = cache_->TargetFor(surface);
  if (!target) return;
  const double height = surface.Height();

  cairo_t* cr = cairo_create(target);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_paint(cr);
  // Back to blending; under SOURCE a half-transparent graphic would replace the pixels beneath it.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);

  cache_->CollectRootCanvases(scene);
  for (const Ref<Canvas>& ref : cache_->canvases) {
    Canvas* canvas = ref.Get();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    auto& graphics = cache_->graphics;
    graphics.clear();
    // The list is complete before anything paints, so a Rebuild or Paint that alters the hierarchy
    // cannot disturb this walk.
    canvas->Owner().Visit(
        [&](const SceneObject& o) {
          for (const auto& component : o.Components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (graphic && graphic->IsActiveAndEnabled()) graphics.emplace_back(graphic);
          }
          return true;
        },
        Inactive::Exclude);
    for (const Ref<Graphic>& ref : graphics) {
      Graphic* graphic = ref.Get();
      // Checked again because painting an earlier graphic can run code that destroys or disables
      // this one.
      if (!graphic || !graphic->IsActiveAndEnabled()) continue;
      if (!cache_->PaintGraphic(cr, *graphic, height)) {
        cairo_destroy(cr);
        // The new context starts without clip, with an identity matrix and the OVER operator; what
        // was already painted stays in the surface.
        cr = cairo_create(target);
      }
    }
  }
  cairo_destroy(cr);
  // Cairo may hold back drawing until flushed, and the pixels are read outside it.
  cairo_surface_flush(target);
  cache_->textures.Sweep();
}

}  // namespace Engine
