#pragma once

#include <optional>

#include "app/Scene/LiveViewScene.h"
#include "engine/core/Template.h"
#include "platform/camera/CameraSelection.h"
#include "platform/camera/CameraTypes.h"
#include "platform/recorder/RecorderTypes.h"

namespace Engine {
class Scene;
class SceneObject;
}  // namespace Engine

namespace Vantori::Scene {

// Where the effect's object puts this app's own screens: the main screen's controls and the background
// picker. Without them the effect comes alone.
struct SolveyParts {
  Engine::SceneObject* controls = nullptr;
  Engine::SceneObject* picker = nullptr;
};

// The whole app in one scene: the managers and the camera with the Solvey effect, and every screen
// registered under its name on one canvas, from the splash screen on top of the start-up down to the
// main panel with the live picture. The application manager takes it from the first frame on. The
// objects belong to the scene. Main thread only.
class AppScene {
 public:
  AppScene(Engine::Scene& scene, const Platform::CameraSelection& camera, Platform::CameraPacing pacing,
           Platform::AudioInput audio);

  // The effect the camera manager makes its module from.
  static Engine::Template SolveyEffect(SolveyParts parts = SolveyParts());

  const LiveViewScene& LiveView() const { return *liveView_; }

 private:
  std::optional<LiveViewScene> liveView_;
};

}  // namespace Vantori::Scene
