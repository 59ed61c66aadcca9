#pragma once

#include "engine/core/Template.h"

namespace Engine {
class SceneObject;
}

namespace Vantori::Scene {

// The cards that float over a screen: the app's generic message card ("Alert Panel": a title, a line
// of text and one button), the keep-still alert ("Still Camera Alert Panel": an icon and its text),
// and the background picker ("Background Selection Panel", with its continue button).
class MessageCardBuilder {
 public:
  static void BuildAlert(Engine::SceneObject& canvas);
  static void BuildStillCameraAlert(Engine::SceneObject& canvas);
  static Engine::Template BackgroundPicker();
};

}  // namespace Vantori::Scene
