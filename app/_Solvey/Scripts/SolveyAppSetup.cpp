/*
 * Spawns the app's interface parts, finds the panels and managers in the scene and connects their
 * events once, on creation; after that it only reacts to them. The control bar's background button
 * opens the picker and blocks the main panel. A choice in the picker passes the picture to the
 * control bar, the hints and the effect, then frees the main panel again. References are tested
 * before use, so an absent part just drops its own step.
 */
#include "app/_Solvey/Scripts/SolveyAppSetup.h"

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/Common/Scripts/UI/BackgroundSelectionPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/SceneInstructionsPanel.h"
#include "app/_Solvey/Scripts/SolveyControlBarPanel.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace Vantori::Solvey {

using Common::UI::AbstractPanel;
using Engine::Inactive;

void SolveyAppSetup::OnCreate() {
  Engine::Scene& scene = GetScene();
  _deviceOrientationManager = scene.Find<::Common::Scripts::UI::DeviceOrientationManager>(Inactive::Include);
  // The copies exist before the lookups below, which find the panels they hold.
  for (const TemplateObject& part : _associatedTemplateObjects) scene.Spawn(part.recipe, part.parent.Get());
  _deviceCameraManager = scene.Find<Common::DeviceCameraManager>(Inactive::Include);
  _sceneInstructionsPanel = scene.Find<Common::UI::SceneInstructionsPanel>(Inactive::Include);
  _backgroundSelectionPanel = scene.Find<Common::UI::BackgroundSelectionPanel>(Inactive::Include);
  _mainPanel = scene.Find<Common::UI::MainPanel>(Inactive::Include);
  _controlBarPanel = scene.Find<SolveyControlBarPanel>(Inactive::Include);
  _postRecordingPanel = scene.Find<Common::PostRecordingPanel>(Inactive::Include);

  Common::UI::MainPanel* main = _mainPanel.Get();
  SolveyControlBarPanel* controlBar = _controlBarPanel.Get();
  // The cast gives the pointer the class that &AbstractPanel::Show belongs to, so object and
  // member function match. Hiding passes a callback along, so it goes through a method of this
  // class instead.
  if (main && controlBar) main->OnShow().Add(static_cast<AbstractPanel*>(controlBar), &AbstractPanel::Show);
  if (main) main->OnHide().Add(this, &SolveyAppSetup::OnMainPanelHide);
  if (auto* picker = _backgroundSelectionPanel.Get())
    picker->OnBackgroundSelect.Add(this, &SolveyAppSetup::OnBackgroundImageSet);
  if (controlBar)
    controlBar->OnBackgroundSelectionButtonClickAction.Add(this, &SolveyAppSetup::SelectBackground);
  if (auto* review = _postRecordingPanel.Get())
    review->OnHide().Add(this, &SolveyAppSetup::OnPostRecordingPanelHide);
  Common::UI::SceneInstructionsPanel* hints = _sceneInstructionsPanel.Get();
  if (hints) hints->SetInstructionsWithBackground(false);
  // The effect sits on this same object. It raises the event when a reference is requested, before
  // the frame is taken, so the hints are told to hide ahead of the wait.
  auto* module = GetComponent<PostProcessing::SolveyModule>();
  if (module && hints)
    module->OnCaptureBackground.Add(static_cast<AbstractPanel*>(hints), &AbstractPanel::Hide);
}

void SolveyAppSetup::OnMainPanelHide(std::function<void()> /*done*/) {
  if (SolveyControlBarPanel* controlBar = _controlBarPanel.Get()) controlBar->Hide();
}

// The review leaves at once, without waiting for an animation.
void SolveyAppSetup::OnPostRecordingPanelHide(std::function<void()> done) {
  // Calling an empty std::function throws, so it is tested first.
  if (done) done();
}

void SolveyAppSetup::OnBackgroundImageSet(::Common::Scripts::UI::BackgroundImageData imageData) {
  // The thumbnail uses the portrait picture however the device is held. Null is allowed: the
  // control bar then falls back to its default picture.
  Engine::Texture2D* image = imageData.GetImageForDeviceOrientation(Engine::DeviceOrientation::Portrait);
  if (SolveyControlBarPanel* controlBar = _controlBarPanel.Get())
    controlBar->SetBackgroundSelectButtonImage(image);
  Common::UI::SceneInstructionsPanel* hints = _sceneInstructionsPanel.Get();
  if (hints) {
    hints->SetInstructionsWithBackground(image != nullptr);
    hints->Show();
  }
  if (Common::DeviceCameraManager* camera = _deviceCameraManager.Get()) {
    // The whole set goes on, not just the portrait picture, because the effect chooses by the
    // current orientation.
    if (auto* module = camera->PostProcessingModule()) module->SetBackgroundImageData(imageData);
  }
  if (Common::UI::MainPanel* main = _mainPanel.Get()) main->SetInteractable(true);
}

void SolveyAppSetup::SelectBackground() {
  if (Common::UI::SceneInstructionsPanel* hints = _sceneInstructionsPanel.Get()) hints->Hide();
  if (auto* picker = _backgroundSelectionPanel.Get()) picker->Show();
  // OnBackgroundImageSet is the counterpart that makes the main panel respond again.
  if (Common::UI::MainPanel* main = _mainPanel.Get()) main->SetInteractable(false);
}

}  // namespace Vantori::Solvey
