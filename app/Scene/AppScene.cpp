/*
 * Assembles the app's scene in its constructor: event system, tutorial player, a canvas with its
 * screens, and the live view inside that canvas. The order of the calls matters twice over: it
 * sets how the screens are stacked, and it decides what already exists when an object becomes
 * active. The canvas therefore stays inactive until its last panel is built, and the application
 * manager, which the live view adds switched off, is enabled at the very end.
 */
#include "app/Scene/AppScene.h"

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/UI/AbstractPanel.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Common/Scripts/UI/Utils/FPSCounterPanel.h"
#include "app/Scene/Panels/EmptyPanelBuilder.h"
#include "app/Scene/Panels/PermissionsBackgroundBuilder.h"
#include "app/Scene/Panels/SplashScreenBuilder.h"
#include "app/Scene/Panels/TutorialPanelBuilder.h"
#include "app/Scene/SceneElements.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

namespace {

using Common::UiConstants;
using Common::UI::AbstractPanel;

// The label starts with an empty text and is handed to the panel by pointer; both belong to the
// canvas.
void AddFpsCounterPanel(Engine::SceneObject& canvas) {
  auto& panel = EmptyPanelBuilder::Build<::Common::Scripts::UI::Utils::FPSCounterPanel>(
      canvas, UiConstants::DebugFpsCounterPanelName);
  Engine::Text& label =
      SceneElements::Label(panel.Owner(), "FPS Text", "", 40.0f, {0.0f, 900.0f}, {400.0f, 80.0f});
  panel.SetFpsText(&label);
}

}  // namespace

AppScene::AppScene(Engine::Scene& scene, const Platform::CameraSelection& camera,
                   Platform::CameraPacing pacing, Platform::AudioInput audio) {
  // Turns the pointer into clicks on the screens' controls.
  scene.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
  // In stepped pacing the tutorial video waits for its decoder and plays without sound, the same
  // rule the live view applies to its own player.
  const bool stepped = pacing == Platform::CameraPacing::Stepped;
  auto& tutorialPlayer = scene.CreateObject("Tutorial Video Player").AddComponent<Platform::MediaPlayer>();
  tutorialPlayer.SetWaitForDecoder(stepped);
  tutorialPlayer.SetAudioOutputEnabled(!stepped);

  // Active last, so that the registry finds every panel when it is created; the managers, made active
  // before it, find it by type.
  Engine::SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.SetActive(false);
  canvas.AddComponent<Engine::RectTransform>();
  canvas.AddComponent<Engine::Canvas>();
  canvas.AddComponent<Common::UI::UiManager>();

  // Bottom to top: the screens of the running app, then those of the start-up over them.
  auto& mainPanel = EmptyPanelBuilder::Build<Common::UI::MainPanel>(canvas, UiConstants::MainPanelName);
  EmptyPanelBuilder::Build<AbstractPanel>(canvas, UiConstants::RecordingPanelName);
  EmptyPanelBuilder::Build<Common::PostRecordingPanel>(canvas, UiConstants::PostRecordingPanelName);
  PermissionsBackgroundBuilder::Build(canvas);
  TutorialPanelBuilder::Build(canvas, tutorialPlayer);
  SplashScreenBuilder::Build(canvas);
  EmptyPanelBuilder::Build<AbstractPanel>(canvas, UiConstants::AlertPanelName);
  EmptyPanelBuilder::Build<Common::UI::StillCameraPanel>(canvas, UiConstants::StillCameraAlertPanelName);

  // Emplaced here and not in the initializer list, since its parents must exist first. Both
  // parents are given, so it creates no canvas of its own. The camera picture goes under the main
  // panel, the debug panel straight onto the canvas, after the screens built so far.
  liveView_.emplace(scene, camera, pacing, SolveyEffect(), audio,
                    LiveViewParents{&mainPanel.Owner(), &canvas});
  EmptyPanelBuilder::Build<AbstractPanel>(canvas, UiConstants::CameraDebugPanelName);
  AddFpsCounterPanel(canvas);
  canvas.SetActive(true);
  // The result is used without a test: it relies on the live view having added the manager above.
  scene.Find<Common::ApplicationManager>(Engine::Inactive::Include)->SetEnabled(true);
}

// Holds a name and a function that adds the module to a given root; calling this creates no module
// yet.
Engine::Template AppScene::SolveyEffect() {
  return {"Solvey Effect",
          [](Engine::SceneObject& root) { root.AddComponent<Solvey::PostProcessing::SolveyModule>(); }};
}

}  // namespace Vantori::Scene
