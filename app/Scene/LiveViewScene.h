#pragma once

#include "engine/core/AsyncOp.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "platform/camera/CameraSelection.h"
#include "platform/camera/CameraTypes.h"
#include "platform/recorder/RecorderTypes.h"

namespace Engine {
class RawImage;
class RectTransform;
class Scene;
class SceneObject;
}  // namespace Engine

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Common {
class DeviceCameraManager;
}

namespace Vantori::Scene {

// Where the live view puts its interface; each left null goes on a canvas of its own.
struct LiveViewParents {
  // The rectangle the camera picture fills.
  Engine::SceneObject* view = nullptr;
  // The effect's debug panel.
  Engine::SceneObject* debug = nullptr;
};

// The camera's part of the app scene: the managers an effect and a recording work with (the recorder
// with its sound from `audio`, the video player a take is opened in, and the application manager,
// switched off so that nothing starts up by itself), the camera object (the camera package's manager
// beside the app's camera manager, with the effect made from `effect`), and a full-screen raw image
// that shows the effect's output, covering its rectangle without distortion. The objects belong to the
// scene. Main thread only.
class LiveViewScene {
 public:
  LiveViewScene(Engine::Scene& scene, const Platform::CameraSelection& camera, Platform::CameraPacing pacing,
                Engine::Template effect, Platform::AudioInput audio = Platform::AudioInput::Tone,
                LiveViewParents parents = {});

  // Null once the scene has dropped it.
  Common::DeviceCameraManager* Camera() const;
  // The rectangle the camera picture fills and is cropped to; the whole screen.
  Engine::RectTransform* CameraView() const;
  // The player a finished take is opened in.
  Platform::MediaPlayer* TakePlayer() const;
  // Over the camera's picture and the same size, empty until the mask view shows the effect's decision.
  Engine::RawImage* MaskOverlay() const;

  // Starts the camera; a start that fails is logged with its reason and the app goes on without a
  // picture.
  Engine::AsyncOp<> StartCamera() const;

 private:
  Engine::Ref<Common::DeviceCameraManager> camera_;
  Engine::Ref<Engine::RectTransform> view_;
  Engine::Ref<Platform::MediaPlayer> player_;
  Engine::Ref<Engine::RawImage> mask_;
};

}  // namespace Vantori::Scene
