#pragma once

#include <string>

#include "engine/core/Color.h"

namespace Engine {

class Texture2D;

// Pictures that buttons and icons show, drawn once on first request at `pixels` × `pixels` and kept for
// the process (the textures belong to this cache). Each texture is named as asked; the first request
// with a name draws it, later ones with the same name return the same texture whatever their other
// arguments. Pixels are straight-alpha RGBA with antialiased edges. Sizes are clamped to 1..1024.
// Main thread only.
class Sprites {
 public:
  enum class Shape { Disc, Ring, RoundedSquare, Cross, DiscInRing };

  // A Material Design icon glyph (by its ligature name, "photo_camera"), in `color`, centred and
  // filling about 80 % of the picture. A name the icon font has no glyph for gives a transparent
  // picture and a warning.
  static Texture2D* Icon(const std::string& name, const std::string& glyph, int pixels, Color color);
  // A plain shape in `color`; DiscInRing is a ring in `ringColor` (stroke ~8 % of the size) around a disc
  // in `color` with a gap between them (the classic camera shutter); Cross is two rounded strokes.
  static Texture2D* Shape(const std::string& name, Shape shape, int pixels, Color color,
                          Color ringColor = Color::White);
  // A short text (a number of seconds) in bold inside a ring, both in `color`: an option's picture where
  // the icon font has no glyph for the value.
  static Texture2D* Badge(const std::string& name, const std::string& text, int pixels, Color color);
  // Null when no sprite of that name was made.
  static Texture2D* Find(const std::string& name);
};

}  // namespace Engine
