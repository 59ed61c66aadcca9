#include "app/Scene/AppScene.h"

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/UiAnimator.h"
#include "app/Common/Scripts/UI/UiConstants.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "app/Scene/Panels/BackgroundPickerBuilder.h"
#include "app/Scene/Panels/ControlBarBuilder.h"
#include "app/Scene/Panels/DebugPanelBuilder.h"
#include "app/Scene/Panels/EmptyPanelBuilder.h"
#include "app/Scene/Panels/MessageCardBuilder.h"
#include "app/Scene/Panels/PermissionsBackgroundBuilder.h"
#include "app/Scene/Panels/RecordingPanelBuilder.h"
#include "app/Scene/Panels/ReviewPanelBuilder.h"
#include "app/Scene/Panels/SceneInstructionsBuilder.h"
#include "app/Scene/Panels/SplashScreenBuilder.h"
#include "app/Scene/Panels/TopBarBuilder.h"
#include "app/Scene/Panels/TutorialPanelBuilder.h"
#include "app/_Solvey/Scripts/SolveyAppSetup.h"
#include "app/_Solvey/Scripts/SolveyMaskView.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Scene {

using Common::UiConstants;

AppScene::AppScene(Engine::Scene& scene, const Platform::CameraSelection& camera,
                   Platform::CameraPacing pacing, Platform::AudioInput audio) {
  // Turns the pointer into clicks on the screens' controls.
  scene.CreateObject("EventSystem").AddComponent<Engine::EventSystem>();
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

  // Bottom to top: the screens of the running app, then those of the start-up over them. The main
  // panel stays up while hidden: it holds the live picture every other screen lies over, and the parts
  // of its own screen (bars, hints, the settings sheet) come and go as panels of their own.
  auto& mainPanel = EmptyPanelBuilder::Build<Common::UI::MainPanel>(canvas, UiConstants::MainPanelName);
  mainPanel.SetDeactivateOnHide(false);
  mainPanel.Owner().AddComponent<Engine::CanvasGroup>();
  mainPanel.Owner().AddComponent<Framework::Anim::UiAnimator>();
  Engine::RectTransform& livePicture = Engine::UiElements::Element(mainPanel.Owner(), "Live Picture");
  Engine::UiElements::Stretch(livePicture);
  Engine::RectTransform& controls = Engine::UiElements::Element(mainPanel.Owner(), "Solvey Controls");
  Engine::UiElements::Stretch(controls);
  TopBarBuilder::Build(mainPanel.Owner(), mainPanel);
  RecordingPanelBuilder::Build(canvas);
  // Before the live view, whose effect's set-up looks for it.
  Common::PostRecordingPanel& review = ReviewPanelBuilder::Build(canvas);
  Engine::RectTransform& picker = Engine::UiElements::Element(canvas, "Picker Layer");
  Engine::UiElements::Stretch(picker);
  PermissionsBackgroundBuilder::Build(canvas);
  TutorialPanelBuilder::Build(canvas, tutorialPlayer);
  SplashScreenBuilder::Build(canvas);
  MessageCardBuilder::BuildAlert(canvas);
  MessageCardBuilder::BuildStillCameraAlert(canvas);

  // Over the screens, under the debug menus the live view adds.
  DebugPanelBuilder::BuildFpsPanel(canvas);
  const SolveyParts parts{&controls.Owner(), &picker.Owner()};
  liveView_.emplace(scene, camera, pacing, SolveyEffect(parts), audio,
                    LiveViewParents{&livePicture.Owner(), &canvas});
  if (Platform::MediaPlayer* player = liveView_->TakePlayer()) ReviewPanelBuilder::UsePlayer(review, *player);
  if (auto* mask = scene.Find<Solvey::SolveyMaskView>(Engine::Inactive::Include))
    mask->SetOverlay(liveView_->MaskOverlay());
  if (Common::DeviceCameraManager* camera = liveView_->Camera())
    DebugPanelBuilder::BuildCameraPanel(canvas, *camera);
  canvas.SetActive(true);
  scene.Find<Common::ApplicationManager>(Engine::Inactive::Include)->SetEnabled(true);
}

Engine::Template AppScene::SolveyEffect(SolveyParts parts) {
  return {"Solvey Effect",
          [controls = Engine::Ref<Engine::SceneObject>(parts.controls),
           picker = Engine::Ref<Engine::SceneObject>(parts.picker)](Engine::SceneObject& root) {
            root.AddComponent<Solvey::PostProcessing::SolveyModule>();
            if (!controls.Get() || !picker.Get()) return;
            using Part = Solvey::SolveyAppSetup::TemplateObject;
            root.AddComponent<Solvey::SolveyAppSetup>().SetAssociatedTemplateObjects(
                {Part{SceneInstructionsBuilder::Build(), controls},
                 Part{ControlBarBuilder::Build(), controls}, Part{BackgroundPickerBuilder::Build(), picker}});
          }};
}

}  // namespace Vantori::Scene
