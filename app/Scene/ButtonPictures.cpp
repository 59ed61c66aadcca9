#include "app/Scene/ButtonPictures.h"

#include "engine/core/Color.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Theme.h"

namespace Vantori::Scene {

namespace {

using Engine::Sprites;
using Engine::Theme;

// Drawn at the shutter's size on a 1080-wide screen, so they stay sharp on the largest window.
constexpr int kShutterPixels = 216;
constexpr int kIconPixels = 96;

}  // namespace

Engine::Texture2D* ButtonPictures::Photo() {
  return Sprites::Shape("photo", Sprites::Shape::DiscInRing, kShutterPixels, Engine::Color::White);
}

Engine::Texture2D* ButtonPictures::Record() {
  return Sprites::Shape("record", Sprites::Shape::DiscInRing, kShutterPixels, Theme::Record);
}

Engine::Texture2D* ButtonPictures::Stop() {
  return Sprites::Shape("stop", Sprites::Shape::RoundedSquare, kShutterPixels, Theme::Record);
}

Engine::Texture2D* ButtonPictures::Abort() {
  return Sprites::Shape("abort", Sprites::Shape::Cross, kShutterPixels, Engine::Color::White);
}

Engine::Texture2D* ButtonPictures::Ring() {
  return Sprites::Shape("ring", Sprites::Shape::Ring, kShutterPixels, Engine::Color::White);
}

// Named apart from the record button's pictures, some of whose names ("photo", "stop") are glyphs too.
Engine::Texture2D* ButtonPictures::Icon(const std::string& glyph) {
  return Sprites::Icon("icon_" + glyph, glyph, kIconPixels, Engine::Color::White);
}

Engine::Texture2D* ButtonPictures::Badge(const std::string& text) {
  return Sprites::Badge("badge_" + text, text, kIconPixels, Engine::Color::White);
}

}  // namespace Vantori::Scene
