#pragma once

#include <memory>

namespace Engine {
class Scene;
class Texture2D;
}  // namespace Engine

namespace Platform {

// A screen of panels that puts every interface control to work, for running the window and the
// painter before the app's own scene exists. Deterministic: the same frames give the same pictures.
// The demo owns the textures its elements show, so keep it as long as the scene. Main thread only.
class DemoScene {
 public:
  // Adds the demo's objects (a canvas, its panels and an event system) to the scene.
  explicit DemoScene(Engine::Scene& scene);
  ~DemoScene();
  DemoScene(const DemoScene&) = delete;
  DemoScene& operator=(const DemoScene&) = delete;

 private:
  std::unique_ptr<Engine::Texture2D> pattern_;
};

}  // namespace Platform
