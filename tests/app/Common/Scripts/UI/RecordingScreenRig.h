#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Common/Scripts/DeviceShakeDetector.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/RecordingPanel.h"
#include "app/Common/Scripts/UI/StillCameraPanel.h"
#include "app/Scene/LiveViewScene.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Application.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiElements.h"
#include "platform/camera/CameraSelection.h"
#include "platform/recorder/Recorder.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/TestScene.h"

namespace RecordingScreenTesting {

using Vantori::Common::RecordingManager;
using Vantori::Common::RecordingPanel;
using Mode = RecordingManager::RecordingMode;
using StartResult = RecordingManager::StartRecordingResult;
using StopResult = RecordingManager::StopRecordingResult;

// The recording screens' world: the live view on a small stepped synthetic camera with the app's
// effect (the recorder writing into a folder of the test's own, the shake detector on a phone lying
// still), the main, keep-still and review panels, and the recording panel with its controls and four
// distinct button pictures. The panel is configured before it is first active, as a scene sets it up,
// and hides itself on its first frame. Every recording event is noted in `events`.
class RecordingScreenRig {
 public:
  explicit RecordingScreenRig(const std::function<void(RecordingPanel&)>& configure = {})
      : liveView(test.Scene(), *Platform::CameraSelection::Parse("synthetic:96x54"),
                 Platform::CameraPacing::Stepped,
                 {"Solvey Effect", [](Engine::SceneObject& root) {
                    root.AddComponent<Vantori::Solvey::PostProcessing::SolveyModule>();
                  }}) {
    Engine::Input::Reset();
    Engine::Input::SetAcceleration(kLyingStill);
    Engine::Scene& scene = test.Scene();
    recorder = scene.Find<Platform::Recorder>(Engine::Inactive::Include);
    recorder->SetCacheDirectory(folder.Path());
    recorder->SetEncoderThreads(1);
    recording = scene.Find<RecordingManager>(Engine::Inactive::Include);
    shake = scene.Find<Vantori::Common::DeviceShakeDetector>(Engine::Inactive::Include);
    camera = liveView.Camera();
    module = dynamic_cast<Vantori::Solvey::PostProcessing::SolveyModule*>(camera->PostProcessingModule());

    Engine::SceneObject& canvas = test.Create("UI");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    mainPanel = &Panel<Vantori::Common::UI::MainPanel>(canvas, "Main Panel");
    mainPanel->SetStartsHidden(false);
    alert = &Panel<Vantori::Common::UI::StillCameraPanel>(canvas, "Still Camera Alert Panel");
    review = &Panel<Vantori::Common::PostRecordingPanel>(canvas, "Post Recording Panel");

    Engine::SceneObject& object = Engine::UiElements::Element(canvas, "Recording Panel").Owner();
    object.SetActive(false);
    back = &object.AddComponent<Vantori::Common::UI::AndroidBackButtonBehaviour>();
    panel = &object.AddComponent<RecordingPanel>();
    counter = &Engine::UiElements::Element(object, "Counter").Owner().AddComponent<Engine::Text>();
    button = &Engine::UiElements::Element(object, "Record Button").Owner().AddComponent<Engine::Image>();
    infoGroup = &Engine::UiElements::Element(object, "Recording Info").Owner();
    timeLabel = &Engine::UiElements::Element(*infoGroup, "Time").Owner().AddComponent<Engine::Text>();
    backButton = &Engine::UiElements::Element(object, "Back Button").Owner();
    panel->SetCounterLabel(counter);
    panel->SetRecordButtonImage(button);
    panel->SetPhotoSprite(&photoSprite);
    panel->SetRecordSprite(&recordSprite);
    panel->SetStopSprite(&stopSprite);
    panel->SetAbortSprite(&abortSprite);
    panel->SetRecordingTimeLabel(timeLabel);
    panel->SetRecordingInfoGroup(infoGroup);
    panel->SetBackButton(backButton);
    if (configure) configure(*panel);
    object.SetActive(true);

    recording->OnStartRecording.Add(
        [this](StartResult r) { events.push_back(std::string("Start ") + ResultName(static_cast<int>(r))); });
    recording->OnStopRecording.Add(
        [this](StopResult r) { events.push_back(std::string("Stop ") + ResultName(static_cast<int>(r))); });
    recording->OnAbortRecording.Add(
        [this](StopResult r) { events.push_back(std::string("Abort ") + ResultName(static_cast<int>(r))); });
    Step();
  }

  ~RecordingScreenRig() {
    Engine::Input::Reset();
    Engine::Application::Reset();
  }

  RecordingScreenRig(const RecordingScreenRig&) = delete;
  RecordingScreenRig& operator=(const RecordingScreenRig&) = delete;

  void StartCamera() {
    liveView.StartCamera();
    ASSERT_TRUE(StepUntil([&] { return camera->OutputTexture() != nullptr; }));
  }

  void Step(int frames = 1) { test.Step(frames); }

  // Steps until `done` holds (tested before the first frame too), while the recorder's worker opens
  // and finishes takes; false when it does not within a generous bound of real time.
  bool StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Steps `seconds` of engine time.
  void Run(double seconds) {
    const double end = Engine::Time::SinceStartAsDouble() + seconds;
    while (Engine::Time::SinceStartAsDouble() < end - Engine::kTimeTolerance) Step();
  }

  // What the control bar's pre-record button does before the panel is shown: tracking starts and the
  // effect is asked for its picture of the empty scene.
  void PrepareTake() {
    shake->StartTrackingDeviceShakes();
    camera->PrepareEffectWithReferenceImage();
    recording->PreRecord();
    mainPanel->Hide();
    panel->Show();
  }

  // A jolt the detector counts: past the second it ignores after tracking starts, the phone is moved
  // for a frame and put down again.
  void Shake() {
    Run(1.1);
    Engine::Input::SetAcceleration({0.0f, 0.0f, -3.0f});
    Step();
    Engine::Input::SetAcceleration(kLyingStill);
  }

  Engine::Texture* Sprite() const { return button->Sprite(); }
  bool Noted(const std::string& event) const {
    for (const std::string& e : events) {
      if (e == event) return true;
    }
    return false;
  }
  // Steps until an event of the kind of `event` ("Start", "Stop", "Abort") has come; whether it was
  // that one. A failed take thus fails its test at once instead of waiting for an event that never comes.
  bool AwaitEvent(const std::string& event) {
    const std::string kind = event.substr(0, event.find(' ') + 1);
    const bool came = StepUntil([&] {
      for (const std::string& e : events) {
        if (e.starts_with(kind)) return true;
      }
      return false;
    });
    return came && Noted(event);
  }

  static constexpr Engine::Vector3 kLyingStill{0.0f, 0.0f, -1.0f};

  Platform::TestFolder folder{"recording-screen"};
  Engine::Texture2D photoSprite{4, 4};
  Engine::Texture2D recordSprite{4, 4};
  Engine::Texture2D stopSprite{4, 4};
  Engine::Texture2D abortSprite{4, 4};
  Testing::TestScene test;
  Vantori::Scene::LiveViewScene liveView;
  std::vector<std::string> events;

  Platform::Recorder* recorder = nullptr;
  RecordingManager* recording = nullptr;
  Vantori::Common::DeviceShakeDetector* shake = nullptr;
  Vantori::Common::DeviceCameraManager* camera = nullptr;
  Vantori::Solvey::PostProcessing::SolveyModule* module = nullptr;
  Vantori::Common::UI::MainPanel* mainPanel = nullptr;
  Vantori::Common::UI::StillCameraPanel* alert = nullptr;
  Vantori::Common::PostRecordingPanel* review = nullptr;
  Vantori::Common::UI::AndroidBackButtonBehaviour* back = nullptr;
  RecordingPanel* panel = nullptr;
  Engine::Text* counter = nullptr;
  Engine::Image* button = nullptr;
  Engine::SceneObject* infoGroup = nullptr;
  Engine::Text* timeLabel = nullptr;
  Engine::SceneObject* backButton = nullptr;

 private:
  template <class T>
  static T& Panel(Engine::SceneObject& parent, std::string name) {
    return Engine::UiElements::Element(parent, std::move(name)).Owner().AddComponent<T>();
  }

  static const char* ResultName(int result) {
    return result == 1 ? "Success" : result == 2 ? "Error" : "None";
  }
};

}  // namespace RecordingScreenTesting
