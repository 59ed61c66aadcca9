/*
 * Builds a scene around one effect module, whose type is the template argument, and feeds it from
 * a 96 by 54 synthetic camera that advances only with the scene's steps. The constructor wires up
 * the managers, debug panel and camera and lets the app's camera manager make the module, so tests
 * exercise the same creation path as the app. Start must be called before frames arrive. Tests
 * reach the parts through raw pointers into the scene, so those are usable only while the rig
 * lives.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/AsyncOp.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/camera/CameraManager.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"
#include "tests/support/TestScene.h"

namespace EffectTesting {

using ::Common::Scripts::UI::DeviceOrientationManager;
using Vantori::Common::ApplicationManager;
using Vantori::Common::DeviceCameraManager;
using Vantori::Common::RecordingManager;
using Vantori::Common::UI::DebugPanel;

inline Platform::SyntheticCameraOptions SmallCamera() {
  Platform::SyntheticCameraOptions options;
  options.width = 96;
  options.height = 54;
  return options;
}

// The app's camera scene around one effect: the managers the module looks for, a debug panel whose
// root already holds two entries, and an object, inactive while it is put together, with the camera
// package's manager on a stepped synthetic camera and the app's camera manager making the effect.
template <class Module>
class EffectRig {
 public:
  EffectRig() {
    Engine::SceneObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Engine::SceneObject& output = scene.Create("Camera Output", &canvas);
    output.AddComponent<Engine::RectTransform>();
    rawImage = &output.AddComponent<Engine::RawImage>();

    // These managers exist before the effect is made, because a module that misses one of them
    // logs an error and leaves out what needs it.
    recording = &scene.Create("Recording Manager").AddComponent<RecordingManager>();
    orientation = &scene.Create("Device Orientation Manager").AddComponent<DeviceOrientationManager>();
    scene.Create("Application Manager").AddComponent<ApplicationManager>();
    Engine::SceneObject& debug = scene.Create("Debug Panel", &canvas);
    debug.AddComponent<Engine::RectTransform>();
    Engine::SceneObject& sliders = scene.Create("Sliders", &debug);
    debugRoot = &sliders.AddComponent<Engine::RectTransform>();
    debug.AddComponent<DebugPanel>().SetSlidersRoot(debugRoot);
    // A Ref reads null once its object is destroyed, so a test can ask whether creating the effect
    // removed these entries.
    for (const char* name : {"Old Entry 1", "Old Entry 2"}) {
      oldEntries.emplace_back(scene.Create(name, &sliders));
    }

    Engine::SceneObject& cameraObject = scene.Create("Device Camera");
    cameraObject.SetActive(false);
    camera = &cameraObject.AddComponent<Platform::CameraManager>();
    camera->SetBackend(
        std::make_unique<Platform::SyntheticCameraBackend>(SmallCamera(), Platform::CameraPacing::Stepped));
    manager = &cameraObject.AddComponent<DeviceCameraManager>();
    manager->SetPostProcessingModuleTemplate(
        Engine::Template{"Effect", [](Engine::SceneObject& o) { o.AddComponent<Module>(); }});
    manager->SetCameraOutputRawImage(rawImage);
    cameraObject.SetActive(true);
    // The cast gives null if the manager made no module or one of another type. A fatal assertion
    // returns from its function, which a constructor does not allow, hence the expectation.
    module = dynamic_cast<Module*>(manager->PostProcessingModule());
    EXPECT_NE(module, nullptr);
  }

  // Starts the camera and steps until the start has completed; the first frame comes with it.
  void Start() {
    const Engine::AsyncOp<> op = manager->StartRunning();
    // The limit of 60 steps turns a start that never completes into a failed assertion instead of
    // an endless loop.
    for (int i = 0; i < 60 && !op.IsDone(); ++i) scene.Step();
    ASSERT_TRUE(op.Succeeded());
    ASSERT_NE(camera->ActiveDevice(), nullptr);
  }

  // Declared first and therefore destroyed last, after the Refs to its objects in oldEntries.
  Testing::TestScene scene;
  Engine::RawImage* rawImage = nullptr;
  RecordingManager* recording = nullptr;
  DeviceOrientationManager* orientation = nullptr;
  Engine::RectTransform* debugRoot = nullptr;
  std::vector<Engine::Ref<Engine::SceneObject>> oldEntries;
  Platform::CameraManager* camera = nullptr;
  DeviceCameraManager* manager = nullptr;
  Module* module = nullptr;
};

}  // namespace EffectTesting
