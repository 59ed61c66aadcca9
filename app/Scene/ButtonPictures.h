#pragma once

#include <string>

namespace Engine {
class Texture2D;
}

namespace Vantori::Scene {

// The named pictures the screens' buttons show, drawn once for the process: the record button's four
// states and the icons whose picture is a control's state (the settings sheet's options and toggles).
class ButtonPictures {
 public:
  // The record button: "photo" (a white disc in a ring), "record" (a red disc in a ring), "stop" (a red
  // rounded square) and "abort" (a cross).
  static Engine::Texture2D* Photo();
  static Engine::Texture2D* Record();
  static Engine::Texture2D* Stop();
  static Engine::Texture2D* Abort();
  // A white ring, "ring": a busy sign's track.
  static Engine::Texture2D* Ring();
  // A Material icon as a white picture, named "icon_<glyph>".
  static Engine::Texture2D* Icon(const std::string& glyph);
  // A number in a ring, named "badge_<text>": the countdown and duration options.
  static Engine::Texture2D* Badge(const std::string& text);
};

}  // namespace Vantori::Scene
