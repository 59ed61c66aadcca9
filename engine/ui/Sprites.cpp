/*
 * Draws square pictures with Cairo and Pango and keeps them as textures in one map keyed by name.
 * Badge, Icon and Shape wrap their arguments in a lambda for Make, which runs it only when the
 * name is new, converts the Cairo surface to the texture's pixel format and stores the result. The
 * drawing functions work in pixel coordinates with y down, scaling everything by the picture's
 * size. Find reads the same map without drawing.
 */
#include "engine/ui/Sprites.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/TextParagraph.h"

namespace Engine {

namespace {

constexpr int MaxPixels = 1024;
// Shares of the picture's size.
constexpr double IconShare = 0.8;
constexpr double RingStroke = 0.08;
constexpr double ShutterGap = 0.05;
constexpr double SquareCorner = 0.22;
constexpr double CrossStroke = 0.1;
constexpr double CrossInset = 0.2;
// The two shares keep the text's box inside the ring: at size 100 the box is 56 by 38, so its
// corners lie about 34 from the centre, while the ring's inner edge is at 42.
constexpr double BadgeTextWidth = 0.56;
constexpr double BadgeTextHeight = 0.38;

using Cache = std::unordered_map<std::string, std::unique_ptr<Texture2D>>;

// Never destroyed: the pictures live as long as the process, and destructors run at exit could come
// after the object registry that textures leave when they go. Still reachable from here, so the leak
// checker does not count them.
Cache& Pictures() {
  static Cache* pictures = new Cache();
  return *pictures;
}

void SetSource(cairo_t* cairo, Color color) {
  cairo_set_source_rgba(cairo, color.r, color.g, color.b, color.a);
}

// Cairo's premultiplied native-endian ARGB words to the straight RGBA bytes textures hold.
std::vector<std::uint8_t> StraightRgba(cairo_surface_t* surface, int pixels) {
  // Cairo requires a flush before the surface's bytes are read directly, so that pending drawing
  // has reached them.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(pixels) * pixels * 4);
  std::uint8_t* out = rgba.data();
  for (int y = 0; y < pixels; ++y) {
    for (int x = 0; x < pixels; ++x, out += 4) {
      // Copied rather than read through a cast pointer, which would break the aliasing rules. As a
      // native-endian word, alpha is always the top byte.
      std::uint32_t word;
      std::memcpy(&word, data + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4,
                  sizeof word);
      const std::uint32_t a = word >> 24;
      // The vector starts zeroed, so a skipped pixel is already transparent; the skip also avoids
      // dividing by zero below.
      if (a == 0) continue;
      for (int c = 0; c < 3; ++c) {
        // Shifts of 16, 8 and 0 pick red, green and blue in turn.
        const std::uint32_t premultiplied = word >> (16 - 8 * c) & 0xff;
        // Adding a / 2 rounds to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 = 128.
        // The cap keeps a channel larger than its alpha from wrapping round in a byte.
        out[c] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (premultiplied * 255 + a / 2) / a));
      }
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return rgba;
}

// The cached picture of that name, or a new one drawn by `draw` on a transparent square of `pixels`.
Texture2D* Make(const std::string& name, int pixels, const std::function<void(cairo_t*, double)>& draw) {
  Cache& pictures = Pictures();
  // Looked up before the size is checked, so a repeated request neither warns nor draws again.
  if (const auto found = pictures.find(name); found != pictures.end()) return found->second.get();
  if (pixels < 1 || pixels > MaxPixels) {
    Log::Warning("Sprites: '" + name + "' asked for " + std::to_string(pixels) + " pixels; drawn at " +
                 std::to_string(std::clamp(pixels, 1, MaxPixels)) + " instead");
    // Clamped before the texture and the surface are created, as both must have the same size for
    // the copied pixels to fit.
    pixels = std::clamp(pixels, 1, MaxPixels);
  }
  auto texture = std::make_unique<Texture2D>(pixels, pixels);
  texture->SetName(name);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels, pixels);
  // Cairo returns an error surface rather than null on failure, so the status is what tells, and
  // destroying the surface below is right in both cases.
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_t* cairo = cairo_create(surface);
    draw(cairo, pixels);
    cairo_destroy(cairo);
    texture->SetRgba(StraightRgba(surface, pixels));
  } else {
    Log::Error("Sprites: could not draw '" + name +
               "': " + cairo_status_to_string(cairo_surface_status(surface)) + "; it stays transparent");
  }
  cairo_surface_destroy(surface);
  // Stored even when drawing failed, so a failure is not retried under that name. The map owns the
  // texture through a pointer, so the address handed out survives rehashing.
  return pictures.emplace(name, std::move(texture)).first->second.get();
}

// A known ligature shapes to a single glyph; anything else comes out as its letters or as nothing.
bool IsOneGlyph(PangoLayout* layout) {
  if (pango_layout_get_line_count(layout) != 1) return false;
  int count = 0;
  for (GSList* run = pango_layout_get_line_readonly(layout, 0)->runs; run; run = run->next) {
    const PangoGlyphString* glyphs = static_cast<PangoGlyphItem*>(run->data)->glyphs;
    for (int g = 0; g < glyphs->num_glyphs; ++g) {
      const PangoGlyph glyph = glyphs->glyphs[g].glyph;
      // Pango marks characters that show nothing with the empty glyph, and those no font covers
      // with the unknown flag.
      if (glyph == PANGO_GLYPH_EMPTY || (glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0) return false;
      ++count;
    }
  }
  // Were "photo_camera" shaped letter by letter, the count would be 12; an empty line has no runs
  // and gives 0.
  return count == 1;
}

// Draws the laid-out text centred on the picture by its ink, scaled to fit the given shares of the
// picture's width and height.
void ShowCentred(cairo_t* cairo, double size, PangoLayout* layout, const PangoRectangle& ink,
                 double widthShare, double heightShare, Color color) {
  const double width = TextParagraph::ToUnits(ink.width);
  const double height = TextParagraph::ToUnits(ink.height);
  // The smaller ratio keeps both sides within their shares: at size 100 with shares of 0.8, ink of
  // 50 by 80 gives min(1.6, 1.0) = 1. The ink must have a width and height above zero, which
  // callers check first.
  const double scale = std::min(widthShare * size / width, heightShare * size / height);
  // Cairo applies the last transform to the drawing first: the ink's centre goes to the origin, is
  // scaled there, then moves to the picture's centre. The transform is not restored, so this must
  // be the last thing drawn.
  cairo_translate(cairo, size / 2.0, size / 2.0);
  cairo_scale(cairo, scale, scale);
  cairo_translate(cairo, -(TextParagraph::ToUnits(ink.x) + width / 2.0),
                  -(TextParagraph::ToUnits(ink.y) + height / 2.0));
  cairo_move_to(cairo, 0.0, 0.0);
  SetSource(cairo, color);
  pango_cairo_show_layout(cairo, layout);
}

void DrawGlyph(cairo_t* cairo, double size, const std::string& name, const std::string& glyph, Color color) {
  TextSettings settings;
  settings.font = TextSettings::IconFont;
  settings.fontSize = static_cast<float>(size);
  settings.richText = false;
  const TextParagraph paragraph(glyph, settings, -1.0f);
  PangoLayout* layout = paragraph.Layout();
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  // Ink without area would also divide by zero in ShowCentred.
  if (!IsOneGlyph(layout) || ink.width <= 0 || ink.height <= 0) {
    Log::Warning("Sprites: the icon font has no glyph \"" + glyph + "\" for '" + name +
                 "'; it stays transparent");
    return;
  }
  // Fitted by the glyph's ink, not its em box, so every icon fills its picture alike.
  ShowCentred(cairo, size, layout, ink, IconShare, IconShare, color);
}

void Circle(cairo_t* cairo, double size, double radius) {
  // Without a new sub-path, cairo_arc would join the current point to the arc's start with a line.
  cairo_new_sub_path(cairo);
  cairo_arc(cairo, size / 2.0, size / 2.0, std::max(radius, 0.0), 0.0, 2.0 * std::numbers::pi);
}

void DrawRing(cairo_t* cairo, double size, Color color) {
  const double stroke = RingStroke * size;
  // A stroke lies half on each side of its path, so the radius is drawn in by half a stroke: at
  // size 100 it is 46, and the ring covers 42 to 50, just touching the edge.
  Circle(cairo, size, (size - stroke) / 2.0);
  cairo_set_line_width(cairo, stroke);
  SetSource(cairo, color);
  cairo_stroke(cairo);
}

// Cases that break leave a path for the shared fill at the end; those that return have already
// stroked theirs.
void DrawShape(cairo_t* cairo, double size, enum Sprites::Shape shape, Color color, Color ringColor) {
  switch (shape) {
    case Sprites::Shape::Disc:
      Circle(cairo, size, size / 2.0);
      break;
    case Sprites::Shape::Ring:
      DrawRing(cairo, size, color);
      return;
    case Sprites::Shape::RoundedSquare: {
      const double r = SquareCorner * size;
      cairo_new_sub_path(cairo);
      // Clockwise from the top right corner; cairo_arc links each arc to the one before with a
      // straight side, and closing the path adds the top side.
      cairo_arc(cairo, size - r, r, r, -std::numbers::pi / 2.0, 0.0);
      cairo_arc(cairo, size - r, size - r, r, 0.0, std::numbers::pi / 2.0);
      cairo_arc(cairo, r, size - r, r, std::numbers::pi / 2.0, std::numbers::pi);
      cairo_arc(cairo, r, r, r, std::numbers::pi, 1.5 * std::numbers::pi);
      cairo_close_path(cairo);
      break;
    }
    case Sprites::Shape::Cross: {
      const double low = CrossInset * size;
      const double high = size - low;
      cairo_move_to(cairo, low, low);
      cairo_line_to(cairo, high, high);
      cairo_move_to(cairo, high, low);
      cairo_line_to(cairo, low, high);
      cairo_set_line_width(cairo, CrossStroke * size);
      cairo_set_line_cap(cairo, CAIRO_LINE_CAP_ROUND);
      SetSource(cairo, color);
      cairo_stroke(cairo);
      return;
    }
    case Sprites::Shape::DiscInRing:
      DrawRing(cairo, size, ringColor);
      // At size 100 the radius is 50 - 13 = 37, leaving 5 up to the ring's inner edge at 42.
      Circle(cairo, size, size / 2.0 - (RingStroke + ShutterGap) * size);
      break;
  }
  SetSource(cairo, color);
  cairo_fill(cairo);
}

// The text centred by its ink and shrunk to fit inside the ring.
void DrawBadge(cairo_t* cairo, double size, const std::string& text, Color color) {
  DrawRing(cairo, size, color);
  TextSettings settings;
  settings.fontSize = static_cast<float>(size);
  settings.bold = true;
  settings.richText = false;
  const TextParagraph paragraph(text, settings, -1.0f);
  PangoLayout* layout = paragraph.Layout();
  PangoRectangle ink;
  pango_layout_get_extents(layout, &ink, nullptr);
  // Text without ink, such as an empty string, leaves the bare ring.
  if (ink.width <= 0 || ink.height <= 0) return;
  ShowCentred(cairo, size, layout, ink, BadgeTextWidth, BadgeTextHeight, color);
}

}  // namespace

Texture2D* Sprites::Badge(const std::string& name, const std::string& text, int pixels, Color color) {
  // Capturing by reference works because Make calls the lambda before it returns and does not keep
  // it.
  return Make(name, pixels, [&](cairo_t* cairo, double size) { DrawBadge(cairo, size, text, color); });
}

Texture2D* Sprites::Icon(const std::string& name, const std::string& glyph, int pixels, Color color) {
  return Make(name, pixels, [&](cairo_t* cairo, double size) { DrawGlyph(cairo, size, name, glyph, color); });
}

// The method hides the enum of the same name, hence the `enum` keyword in the parameter's type.
Texture2D* Sprites::Shape(const std::string& name, enum Shape shape, int pixels, Color color,
                          Color ringColor) {
  return Make(name, pixels,
              [&](cairo_t* cairo, double size) { DrawShape(cairo, size, shape, color, ringColor); });
}

Texture2D* Sprites::Find(const std::string& name) {
  const Cache& pictures = Pictures();
  const auto found = pictures.find(name);
  return found != pictures.end() ? found->second.get() : nullptr;
}

}  // namespace Engine
