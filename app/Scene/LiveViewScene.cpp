/*
 * Builds the live camera picture and the objects around it in a scene, then keeps weak handles to
 * the few that callers ask for later. The constructor does all the wiring in one pass: managers
 * first, then the view with its mask overlay and the debug panel, then the camera object, which
 * receives the raw image and the effect template. Managers and camera stay inactive while they are
 * being set up, and the camera is switched on before the managers. Building does not start the
 * camera; StartCamera does that through the stored handle and reports the outcome in the operation
 * it returns.
 */
#include "app/Scene/LiveViewScene.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/Managers/RecoveredTakeSaver.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/Scene/Panels/DebugPanelBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "platform/camera/CameraManager.h"
#include "platform/player/MediaPlayer.h"
#include "platform/recorder/AudioManager.h"
#include "platform/recorder/Recorder.h"

namespace Vantori::Scene {

LiveViewScene::LiveViewScene(Engine::Scene& scene, const Platform::CameraSelection& camera,
                             Platform::CameraPacing pacing, Engine::Template effect,
                             Platform::AudioInput audio, LiveViewParents parents) {
  // Made active last, once the camera they look for is there.
  Engine::SceneObject& managers = scene.CreateObject("Managers");
  managers.SetActive(false);
  auto& sound = managers.AddComponent<Platform::AudioManager>();
  sound.SetInput(audio);
  auto& recorder = managers.AddComponent<Platform::Recorder>();
  recorder.SetAudioManager(&sound);
  recorder.SetAudioMode(Platform::AudioMode::AudioDevice);
  recorder.SetWaitForEncoder(pacing == Platform::CameraPacing::Stepped);
  // Answers what a recording asks of it, but drives no start-up until the app turns it on: the demos
  // run without splash, consent and tutorial.
  managers.AddComponent<Common::ApplicationManager>().SetEnabled(false);
  auto& recording = managers.AddComponent<Common::RecordingManager>();
  auto& player = scene.CreateObject("Video Player").AddComponent<Platform::MediaPlayer>();
  // Stepped runs play frame-exact and silent, as they record.
  player.SetWaitForDecoder(pacing == Platform::CameraPacing::Stepped);
  player.SetAudioOutputEnabled(pacing != Platform::CameraPacing::Stepped);
  // Handed over while the managers are still inactive, so the recording manager has its player
  // before it first becomes active.
  recording.SetMediaPlayer(&player);
  managers.AddComponent<Common::RecoveredTakeSaver>();
  managers.AddComponent<::Common::Scripts::UI::DeviceOrientationManager>();
  managers.AddComponent<Common::DeviceShakeDetector>();

  // One new canvas serves whichever parents are missing. With only the view given, the canvas
  // holds just the debug panel; with both given, none is created.
  if (!parents.view || !parents.debug) {
    Engine::SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    if (!parents.view) parents.view = &canvas;
    if (!parents.debug) parents.debug = &canvas;
  }

  // The view crops the picture to its own rectangle (all of the screen unless a demo shares it).
  Engine::RectTransform& view = Engine::UiElements::Element(*parents.view, "Camera View");
  Engine::UiElements::Stretch(view);
  view.Owner().AddComponent<Engine::RectMask>();
  // A child of the masked view, because the picture may grow past the view's edges and the mask
  // has to clip it there.
  Engine::SceneObject& output = Engine::UiElements::Element(view.Owner(), "Camera Output").Owner();
  auto& image = output.AddComponent<Engine::RawImage>();
  // The picture can fill the screen, so it must not take the pointer from controls.
  image.SetRaycastTarget(false);
  // Covers the view at the picture's own ratio. A 3:4 picture in a 1080 by 1920 view becomes 1440
  // by 1920, and the 360 extra units of width are cropped.
  output.AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
      Engine::AspectRatioFitter::AspectMode::EnvelopeParent);
  // Parented to the output and not to the view, so it follows the fitted size and stays aligned
  // with the picture.
  Engine::RectTransform& mask = Engine::UiElements::Element(output, "Mask Overlay");
  Engine::UiElements::Stretch(mask);
  auto& maskImage = mask.Owner().AddComponent<Engine::RawImage>();
  maskImage.SetRaycastTarget(false);
  // Off until there is a mask to show; otherwise it would lie over the picture.
  maskImage.SetEnabled(false);

  // Effects put their tuning fields into it.
  DebugPanelBuilder::Build(*parents.debug);

  // Built inactive: the app's camera manager makes the effect when it is first active, from what is set here.
  Engine::SceneObject& cameraObject = scene.CreateObject("Device Camera");
  cameraObject.SetActive(false);
  auto& cameraManager = cameraObject.AddComponent<Platform::CameraManager>();
  cameraManager.SetSource(camera);
  cameraManager.SetPacing(pacing);
  auto& deviceCamera = cameraObject.AddComponent<Common::DeviceCameraManager>();
  deviceCamera.SetCameraOutputRawImage(&image);
  deviceCamera.SetPostProcessingModuleTemplate(std::move(effect));
  // The source, pacing, image and template must all be set by now, and the managers may follow
  // only after this.
  cameraObject.SetActive(true);
  managers.SetActive(true);
  camera_ = &deviceCamera;
  view_ = &view;
  player_ = &player;
  mask_ = &maskImage;
}

Common::DeviceCameraManager* LiveViewScene::Camera() const {
  return camera_.Get();
}

Engine::RectTransform* LiveViewScene::CameraView() const {
  return view_.Get();
}

Engine::RawImage* LiveViewScene::MaskOverlay() const {
  return mask_.Get();
}

Platform::MediaPlayer* LiveViewScene::TakePlayer() const {
  return player_.Get();
}

// A camera that is gone gives an operation that has already failed, not a throw, so callers handle
// both kinds of failure through the returned operation.
Engine::AsyncOp<> LiveViewScene::StartCamera() const {
  Common::DeviceCameraManager* camera = camera_.Get();
  if (!camera) {
    Engine::AsyncOp<> failed;
    failed.Fail(std::make_exception_ptr(std::runtime_error("the camera object is gone")));
    return failed;
  }
  Engine::AsyncOp<> start = camera->StartRunning();
  // The callback captures nothing, so it may run after this object is destroyed.
  start.Then([](const Engine::AsyncOp<>& done) {
    if (!done.Succeeded()) {
      Engine::Log::Warning("[Solvey] The camera did not start: no live picture");
      Engine::Log::Exception(done.Fault());
    }
  });
  return start;
}

}  // namespace Vantori::Scene
