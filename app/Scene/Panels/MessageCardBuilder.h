#pragma once

namespace Engine {
class SceneObject;
}

namespace Vantori::Scene {

// The cards that float over a screen: the app's generic message card ("Alert Panel": a title, a line
// of text and one button) and the keep-still alert ("Still Camera Alert Panel": an icon and its text).
class MessageCardBuilder {
 public:
  static void BuildAlert(Engine::SceneObject& canvas);
  static void BuildStillCameraAlert(Engine::SceneObject& canvas);
};

}  // namespace Vantori::Scene
