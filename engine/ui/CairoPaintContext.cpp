/*
 * Draws the interface's rectangles, ellipses, textures and triangle meshes with cairo, scaling
 * every colour's alpha by the one opacity given to Begin. The filled shapes build a path on the
 * shared cairo context and hand it to FillPath or FillPathWithTexture, which use the path up even
 * when nothing is visible, so the next shape starts empty. DrawMesh first sorts its triangles into
 * runs that can share one fill, and MeshRun sends each run down the same two routes or through a
 * cairo mesh gradient. Clips nest as saved cairo states counted in clipDepth_. Begin has to come
 * before any drawing, and End unwinds the clips still open.
 */
#include "engine/ui/CairoPaintContext.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/Texture.h"
#include "engine/ui/CairoTextureCache.h"
#include "engine/ui/UiMesh.h"

namespace Engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

std::uint32_t Byte(float value) {
  // Clamping comes first, so 1.7 gives 255 and -0.2 gives 0; 0.5 becomes 127.5 and rounds to 128.
  return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// The colour as it reaches the surface, to compare colours the way they will look.
std::uint32_t Pack(Color c) {
  return Byte(c.r) << 24 | Byte(c.g) << 16 | Byte(c.b) << 8 | Byte(c.a);
}

bool IsWhite(Color c) {
  // The OR forces the alpha byte to 255, so only red, green and blue decide. A channel of 0.999
  // rounds to 255 and still counts as white.
  return (Pack(c) | 0xff) == 0xffffffff;
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color Average(Color a, Color b, Color c) {
  return {(a.r + b.r + c.r) / 3.0f, (a.g + b.g + c.g) / 3.0f, (a.b + b.b + c.b) / 3.0f,
          (a.a + b.a + c.a) / 3.0f};
}

bool Near(double a, double b) {
  // The tolerance is absolute up to 1 and relative above it: 0.0001 for small matrix terms, but
  // 0.2 for an offset of 2000, where float input has fewer digits left after the point.
  return std::fabs(a - b) <= 1e-4 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

bool SameMap(const cairo_matrix_t& a, const cairo_matrix_t& b) {
  return Near(a.xx, b.xx) && Near(a.yx, b.yx) && Near(a.xy, b.xy) && Near(a.yy, b.yy) && Near(a.x0, b.x0) &&
         Near(a.y0, b.y0);
}

// Texel coordinates (x right, y down from the top row) of a texture coordinate (origin bottom-left).
Vector2 Texel(Vector2 uv, int width, int height) {
  // In a 64 × 32 texture, (0.25, 1) gives (16, 0), the top edge, and (0.25, 0) gives (16, 32), the
  // bottom edge.
  return {uv.x * static_cast<float>(width), (1.0f - uv.y) * static_cast<float>(height)};
}

// The straight colour of the texel under a texture coordinate.
Color TexelColor(const Texture& texture, Vector2 uv) {
  const int width = texture.Width();
  const int height = texture.Height();
  const Vector2 texel = Texel(uv, width, height);
  // A coordinate of exactly 1 lands one past the last column, and the clamp pulls it back. The
  // clamp needs a width and height of at least 1, which DrawTexture and DrawMesh check before they
  // get here.
  const int x = std::clamp(static_cast<int>(std::floor(texel.x)), 0, width - 1);
  const int y = std::clamp(static_cast<int>(std::floor(texel.y)), 0, height - 1);
  const auto rgba = texture.Rgba();
  const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
  if (i + 3 >= rgba.size()) return Color::Clear;
  return {rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, rgba[i + 3] / 255.0f};
}

// The affine map taking a triangle's local corners to their texel coordinates; false when the
// texture coordinates do not span an area.
bool TriangleMap(const Vector2 (&p)[3], const Vector2 (&t)[3], cairo_matrix_t& map) {
  const double e1x = p[1].x - p[0].x, e1y = p[1].y - p[0].y;
  const double e2x = p[2].x - p[0].x, e2y = p[2].y - p[0].y;
  const double f1x = t[1].x - t[0].x, f1y = t[1].y - t[0].y;
  const double f2x = t[2].x - t[0].x, f2y = t[2].y - t[0].y;
  const double det = e1x * e2y - e2x * e1y;
  const double texelArea = f1x * f2y - f2x * f1y;
  // A zero det would divide by zero below. A tiny texel area means the map would squash the
  // triangle onto a line or point, and cairo needs an invertible pattern matrix; DrawMesh then
  // uses one flat colour instead.
  if (det == 0.0 || std::fabs(texelArea) < 1e-9) return false;
  // [f1 f2] · [e1 e2]⁻¹
  const double xx = (f1x * e2y - f2x * e1y) / det;
  const double xy = (f2x * e1x - f1x * e2x) / det;
  const double yx = (f1y * e2y - f2y * e1y) / det;
  const double yy = (f2y * e1x - f1y * e2x) / det;
  // The offset is chosen so that p[0] lands exactly on t[0]. For corners (0,0), (10,0), (0,10) and
  // texels (0,0), (20,0), (0,20), det is 100, xx and yy are 2, and the other terms are 0.
  cairo_matrix_init(&map, xx, yx, xy, yy, t[0].x - xx * p[0].x - xy * p[0].y,
                    t[0].y - yx * p[0].x - yy * p[0].y);
  return std::isfinite(map.x0) && std::isfinite(map.y0);
}

}  // namespace

// Consecutive triangles of a mesh that are drawn the same way, gathered into one path.
class CairoPaintContext::MeshRun {
 public:
  MeshRun(CairoPaintContext& context, const Texture* texture) : context_(context), texture_(texture) {}
  MeshRun(const MeshRun&) = delete;
  MeshRun& operator=(const MeshRun&) = delete;
  ~MeshRun() {
    if (shading_) cairo_pattern_destroy(shading_);
  }

  void AddFlat(const Vector2 (&p)[3], Color color) {
    // Flush paints with the stored colour, so it must run before color_ is overwritten. Comparing
    // packed bytes keeps a run together when colours differ by less than the surface can show.
    if (kind_ != Kind::Flat || Pack(color) != Pack(color_)) Flush(Kind::Flat);
    color_ = color;
    AddTriangle(p);
  }

  void AddTextured(const Vector2 (&p)[3], const cairo_matrix_t& map, Color tint) {
    // The two triangles of an evenly mapped rectangle have the same map, so they join one fill and
    // no antialiased seam shows along their diagonal.
    if (kind_ != Kind::Textured || Pack(tint) != Pack(color_) || !SameMap(map, map_)) Flush(Kind::Textured);
    color_ = tint;
    map_ = map;
    AddTriangle(p);
  }

  void AddShaded(const Vector2 (&p)[3], const Color (&colors)[3]) {
    if (kind_ != Kind::Shaded) Flush(Kind::Shaded);
    if (!shading_) shading_ = cairo_pattern_create_mesh();
    cairo_mesh_pattern_begin_patch(shading_);
    cairo_mesh_pattern_move_to(shading_, p[0].x, p[0].y);
    cairo_mesh_pattern_line_to(shading_, p[1].x, p[1].y);
    cairo_mesh_pattern_line_to(shading_, p[2].x, p[2].y);
    const float alpha = context_.alpha_;
    // A cairo patch has four corners. With three points given, the fourth falls back on the first,
    // so corner 3 takes colour 0. The context's opacity goes in here because the gradient is
    // filled directly, without FillPath.
    for (int corner = 0; corner < 4; ++corner) {
      const Color& c = colors[corner % 3];
      cairo_mesh_pattern_set_corner_color_rgba(shading_, corner, c.r, c.g, c.b,
                                               std::clamp(c.a, 0.0f, 1.0f) * alpha);
    }
    cairo_mesh_pattern_end_patch(shading_);
    AddTriangle(p);
  }

  // Paints the last run. Without this call it would be lost, since the destructor only frees the
  // gradient.
  void Finish() { Flush(Kind::None); }

 private:
  enum class Kind { None, Flat, Textured, Shaded };

  // Same orientation for every triangle, so the nonzero rule fills their union.
  void AddTriangle(const Vector2 (&p)[3]) {
    cairo_t* cr = context_.cairo_;
    const float cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // A negative cross product swaps the last two corners: (0,0), (0,10), (10,0) gives -100 and is
    // traced through (10,0) first. With mixed directions, overlapping triangles could cancel out
    // and leave holes.
    const int second = cross >= 0.0f ? 1 : 2;
    cairo_move_to(cr, p[0].x, p[0].y);
    cairo_line_to(cr, p[second].x, p[second].y);
    cairo_line_to(cr, p[3 - second].x, p[3 - second].y);
    cairo_close_path(cr);
  }

  // Paints what was gathered under the current kind, then starts an empty path for the next. A
  // textured run relies on texture_ being set, which holds because DrawMesh adds textured
  // triangles only when it has a texture.
  void Flush(Kind next) {
    cairo_t* cr = context_.cairo_;
    switch (kind_) {
      case Kind::None:
        break;
      case Kind::Flat:
        context_.FillPath(color_);
        break;
      case Kind::Textured:
        context_.FillPathWithTexture(*texture_, map_, color_);
        break;
      case Kind::Shaded:
        cairo_set_source(cr, shading_);
        cairo_fill(cr);
        // Replacing the source makes the context drop its reference to the gradient, so the
        // destroy below really frees it.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_pattern_destroy(shading_);
        shading_ = nullptr;
        break;
    }
    cairo_new_path(cr);
    kind_ = next;
  }

  CairoPaintContext& context_;
  const Texture* texture_;
  Kind kind_ = Kind::None;
  Color color_;
  cairo_matrix_t map_{};
  cairo_pattern_t* shading_ = nullptr;
};

void CairoPaintContext::Begin(cairo_t* cairo, float alpha) {
  cairo_ = cairo;
  alpha_ = std::clamp(alpha, 0.0f, 1.0f);
  clipDepth_ = 0;
}

// Each open clip holds a cairo_save, so popping them all hands the context back with its state
// stack balanced.
void CairoPaintContext::End() {
  while (clipDepth_ > 0) PopClip();
  cairo_new_path(cairo_);
}

void CairoPaintContext::FillRect(const Rect& local, Color color) {
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  cairo_new_path(cairo_);
  cairo_rectangle(cairo_, local.x, local.y, local.width, local.height);
  FillPath(color);
}

void CairoPaintContext::FillRoundedRect(const Rect& local, float radius, Color color) {
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  cairo_new_path(cairo_);
  RoundedRectPath(local, radius);
  FillPath(color);
}

void CairoPaintContext::StrokeRoundedRect(const Rect& local, float radius, float width, Color color) {
  if (local.width <= 0.0f || local.height <= 0.0f || width <= 0.0f) return;
  const float half = width / 2.0f;
  // Cairo centres a line on its path, so the path is moved in by half the width to keep the stroke
  // inside the rectangle. A 100 × 40 rectangle with width 4 gets a 96 × 36 path; a radius of 10
  // becomes 8 there, and the outer edge curves at 10 again.
  const Rect centre(local.x + half, local.y + half, local.width - width, local.height - width);
  // A line as wide as the rectangle covers all of it.
  if (centre.width <= 0.0f || centre.height <= 0.0f) {
    FillRoundedRect(local, radius, color);
    return;
  }
  const float a = std::clamp(color.a, 0.0f, 1.0f) * alpha_;
  if (a <= 0.0f) return;
  cairo_new_path(cairo_);
  RoundedRectPath(centre, std::max(radius - half, 0.0f));
  cairo_set_source_rgba(cairo_, color.r, color.g, color.b, a);
  cairo_set_line_width(cairo_, width);
  cairo_stroke(cairo_);
}

void CairoPaintContext::FillEllipse(const Rect& local, Color color) {
  if (local.width <= 0.0f || local.height <= 0.0f) return;
  cairo_new_path(cairo_);
  // The path is not part of cairo's saved state: the unit circle is stretched as it is added and
  // keeps its shape after the restore, while the scale itself is gone before the fill.
  cairo_save(cairo_);
  const Vector2 centre = local.Center();
  cairo_translate(cairo_, centre.x, centre.y);
  cairo_scale(cairo_, local.width / 2.0, local.height / 2.0);
  cairo_arc(cairo_, 0.0, 0.0, 1.0, 0.0, 2.0 * Pi);
  cairo_restore(cairo_);
  FillPath(color);
}

void CairoPaintContext::DrawTexture(const Texture& texture, const Rect& local, const Rect& uv, Color tint) {
  const int width = texture.Width();
  const int height = texture.Height();
  if (local.width <= 0.0f || local.height <= 0.0f || width <= 0 || height <= 0) return;
  cairo_new_path(cairo_);
  cairo_rectangle(cairo_, local.x, local.y, local.width, local.height);
  // Texel x = (u + (localX - local.x) / local.width * uv.width) * width, and y likewise from the top.
  const double sx = static_cast<double>(uv.width) * width / local.width;
  // Local y grows upward while texel rows count down, hence the minus. A 64 × 64 texture shown
  // whole on a 32 × 32 rectangle has sx 2 and sy -2: the rectangle's bottom maps to 64 and its top
  // to 0.
  const double sy = -static_cast<double>(uv.height) * height / local.height;
  // A texture rectangle without width or height gives a map that cannot be inverted, so the texel
  // at its centre colours the whole area.
  if (sx == 0.0 || sy == 0.0) {
    FillPath(Multiply(TexelColor(texture, uv.Center()), tint));
    return;
  }
  cairo_matrix_t map;
  cairo_matrix_init(&map, sx, 0.0, 0.0, sy, uv.x * static_cast<double>(width) - sx * local.x,
                    (1.0 - uv.y) * height - sy * local.y);
  FillPathWithTexture(texture, map, tint);
}

void CairoPaintContext::DrawMesh(const UiMesh& mesh, const Texture* texture) {
  if (texture && (texture->Width() <= 0 || texture->Height() <= 0)) return;
  cairo_new_path(cairo_);
  MeshRun run(*this, texture);
  const auto& vertices = mesh.vertices;
  const auto& indices = mesh.indices;
  // Leftover indices that do not make a full triangle are ignored: 8 indices draw two triangles.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
        indices[i + 2] >= vertices.size())
      continue;
    const UiVertex* v[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
    const Vector2 p[3] = {{v[0]->position.x, v[0]->position.y},
                          {v[1]->position.x, v[1]->position.y},
                          {v[2]->position.x, v[2]->position.y}};
    const float cross = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
    // Written as a negated test so that a NaN from bad positions is skipped along with triangles
    // that have almost no area.
    if (!(std::fabs(cross) > 1e-6f)) continue;
    const Color colors[3] = {v[0]->color, v[1]->color, v[2]->color};
    if (texture) {
      const int width = texture->Width();
      const int height = texture->Height();
      const Vector2 t[3] = {Texel(v[0]->uv, width, height), Texel(v[1]->uv, width, height),
                            Texel(v[2]->uv, width, height)};
      // A textured fill takes a single tint, so differing corner colours are averaged rather than
      // blended across the triangle.
      const Color tint = Average(colors[0], colors[1], colors[2]);
      cairo_matrix_t map;
      if (TriangleMap(p, t, map)) {
        run.AddTextured(p, map, tint);
      } else {
        const Vector2 centroid = (v[0]->uv + v[1]->uv + v[2]->uv) / 3.0f;
        run.AddFlat(p, Multiply(TexelColor(*texture, centroid), tint));
      }
    } else if (Pack(colors[0]) == Pack(colors[1]) && Pack(colors[1]) == Pack(colors[2])) {
      run.AddFlat(p, colors[0]);
    } else {
      run.AddShaded(p, colors);
    }
  }
  run.Finish();
}

void CairoPaintContext::PushClipRect(const Rect& local, float radius) {
  cairo_save(cairo_);
  ++clipDepth_;
  cairo_new_path(cairo_);
  // An empty rectangle adds no path, and clipping to an empty path hides everything until the
  // matching PopClip.
  if (local.width > 0.0f && local.height > 0.0f) RoundedRectPath(local, radius);
  cairo_clip(cairo_);
}

void CairoPaintContext::PushClipSector(Vector2 center, float radius, float startDegrees, float sweepDegrees) {
  cairo_save(cairo_);
  ++clipDepth_;
  cairo_new_path(cairo_);
  if (radius > 0.0f && sweepDegrees != 0.0f) {
    const double start = startDegrees * Pi / 180.0;
    if (std::fabs(sweepDegrees) >= 360.0f) {
      cairo_arc(cairo_, center.x, center.y, radius, 0.0, 2.0 * Pi);
    } else {
      const double end = start + sweepDegrees * Pi / 180.0;
      cairo_move_to(cairo_, center.x, center.y);
      // Cairo's arc always runs toward larger angles, adding full turns to the end if needed. A
      // sweep of -90 drawn that way would cover 270 degrees, so negative sweeps use the opposite
      // call.
      if (sweepDegrees > 0.0f) {
        cairo_arc(cairo_, center.x, center.y, radius, start, end);
      } else {
        cairo_arc_negative(cairo_, center.x, center.y, radius, start, end);
      }
      cairo_close_path(cairo_);
    }
  }
  cairo_clip(cairo_);
}

void CairoPaintContext::PopClip() {
  // An extra pop is ignored; otherwise it would restore a state saved by whoever owns the context.
  if (clipDepth_ == 0) return;
  --clipDepth_;
  cairo_restore(cairo_);
}

void CairoPaintContext::RoundedRectPath(cairo_t* cairo, const Rect& local, float radius) {
  // The radius stops at half the shorter side: a 100 × 20 rectangle asked for 30 gets 10, and its
  // ends become half circles.
  const double r = std::clamp(static_cast<double>(radius), 0.0, std::min(local.width, local.height) / 2.0);
  if (r <= 0.0) {
    cairo_rectangle(cairo, local.x, local.y, local.width, local.height);
    return;
  }
  const double left = local.XMin() + r, right = local.XMax() - r;
  const double bottom = local.YMin() + r, top = local.YMax() - r;
  // Keeps cairo from joining an earlier current point to the first arc. Each later arc adds the
  // straight side leading to it.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, right, bottom, r, -Pi / 2.0, 0.0);
  cairo_arc(cairo, right, top, r, 0.0, Pi / 2.0);
  cairo_arc(cairo, left, top, r, Pi / 2.0, Pi);
  cairo_arc(cairo, left, bottom, r, Pi, 1.5 * Pi);
  cairo_close_path(cairo);
}

void CairoPaintContext::FillPath(Color color) {
  const float a = std::clamp(color.a, 0.0f, 1.0f) * alpha_;
  if (a <= 0.0f) {
    cairo_new_path(cairo_);
    return;
  }
  cairo_set_source_rgba(cairo_, color.r, color.g, color.b, a);
  cairo_fill(cairo_);
}

void CairoPaintContext::FillPathWithTexture(const Texture& texture, const cairo_matrix_t& map, Color tint) {
  const float a = std::clamp(tint.a, 0.0f, 1.0f) * alpha_;
  // How many texels fall on a device pixel, along the axis that shrinks least.
  cairo_matrix_t toTexel;
  cairo_get_matrix(cairo_, &toTexel);
  cairo_matrix_invert(&toTexel);
  // Cairo applies the first matrix first, so the result goes from device pixels to local
  // coordinates to texels. If a step right crosses 4 texels and a step down crosses 2, shrink is
  // 2.
  cairo_matrix_multiply(&toTexel, &toTexel, &map);
  const double shrink = std::min(std::hypot(toTexel.xx, toTexel.yx), std::hypot(toTexel.xy, toTexel.yy));
  const CairoTextureCache::Picture& picture = textures_.Get(texture, tint, shrink);
  if (a <= 0.0f || !picture.pattern) {
    cairo_new_path(cairo_);
    return;
  }
  // A reduced copy has fewer texels: the same map, scaled to its size.
  cairo_matrix_t pictureMap = map;
  if (picture.width != texture.Width() || picture.height != texture.Height()) {
    cairo_matrix_t scale;
    cairo_matrix_init_scale(&scale, static_cast<double>(picture.width) / texture.Width(),
                            static_cast<double>(picture.height) / texture.Height());
    // With a 256-texel texture and a 64-texel copy the scale is 0.25, so texel 128 is read at 32.
    // The device map is scaled too, so that the one-to-one test below counts the copy's texels.
    cairo_matrix_multiply(&pictureMap, &map, &scale);
    cairo_matrix_multiply(&toTexel, &toTexel, &scale);
  }
  // Cairo wants the map from local space to the pattern, which is the direction used throughout.
  // It is set on every draw because the pattern comes from the cache and may still carry another
  // draw's map.
  cairo_pattern_set_matrix(picture.pattern, &pictureMap);
  // At one texel per pixel, nearest sampling is exact and much cheaper than filtering.
  const bool unit = std::fabs(std::fabs(toTexel.xx) - 1.0) < 1e-3 &&
                    std::fabs(std::fabs(toTexel.yy) - 1.0) < 1e-3 && std::fabs(toTexel.xy) < 1e-3 &&
                    std::fabs(toTexel.yx) < 1e-3;
  // The absolute values let mirrored pictures count as one-to-one; a quarter turn has 0 in xx and
  // yy and is filtered.
  cairo_pattern_set_filter(picture.pattern, unit ? CAIRO_FILTER_FAST : CAIRO_FILTER_GOOD);

  cairo_save(cairo_);
  if (picture.white && !IsWhite({tint.r, tint.g, tint.b, 1.0f})) {
    // A white picture tinted is the tint seen through the picture's alpha.
    cairo_set_source_rgba(cairo_, tint.r, tint.g, tint.b, a);
    // A mask paints the whole clip area, so the path becomes the clip first; the restore below
    // lifts it again.
    cairo_clip(cairo_);
    cairo_mask(cairo_, picture.pattern);
  } else if (a >= 1.0f) {
    cairo_set_source(cairo_, picture.pattern);
    cairo_fill(cairo_);
  } else {
    // A fill has no opacity of its own, so a translucent picture is painted through the path as a
    // clip. Here and in the opaque case only alpha is applied; the tint's colour was passed to the
    // cache with the texture.
    cairo_set_source(cairo_, picture.pattern);
    cairo_clip(cairo_);
    cairo_paint_with_alpha(cairo_, a);
  }
  cairo_restore(cairo_);
}

}  // namespace Engine
