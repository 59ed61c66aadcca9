#pragma once

#include "engine/core/AsyncOp.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "platform/camera/CameraSelection.h"
#include "platform/camera/CameraTypes.h"
#include "platform/recorder/RecorderTypes.h"

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

namespace Vantori::Common {
class DeviceCameraManager;
}

namespace Vantori::Scene {

// The camera's part of the app scene: the managers an effect and a recording work with (the recorder
// with its sound from `audio`, and the video player a take is opened in), the camera object (the
// camera package's manager beside the app's camera manager, with the effect made from `effect`), and
// a canvas whose full-screen raw image shows the effect's output, covering the screen without
// distortion. The objects belong to the scene. Main thread only.
class LiveViewScene {
 public:
  LiveViewScene(Engine::Scene& scene, const Platform::CameraSelection& camera, Platform::CameraPacing pacing,
                Engine::Template effect, Platform::AudioInput audio = Platform::AudioInput::Tone);

  // Null once the scene has dropped it.
  Common::DeviceCameraManager* Camera() const;
  // The rectangle the camera picture fills and is cropped to; the whole screen.
  Engine::RectTransform* CameraView() const;

  // Starts the camera; a start that fails is logged with its reason and the app goes on without a
  // picture.
  Engine::AsyncOp<> StartCamera() const;

 private:
  Engine::Ref<Common::DeviceCameraManager> camera_;
  Engine::Ref<Engine::RectTransform> view_;
};

}  // namespace Vantori::Scene
