#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "app/Common/Scripts/UI/MainPanel.h"
#include "app/Common/Scripts/UI/PostRecordingPanel.h"
#include "app/Common/Scripts/UI/UiManager.h"
#include "engine/core/Application.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "platform/camera/CameraManager.h"
#include "platform/media/MediaAsset.h"
#include "platform/permissions/Permissions.h"
#include "platform/player/MediaPlayer.h"
#include "platform/recorder/AudioManager.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/Recorder.h"
#include "tests/app/Common/Scripts/Managers/CameraAppRig.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/TestScene.h"

namespace RecordingTesting {

using Vantori::Common::RecordingManager;
using StartResult = RecordingManager::StartRecordingResult;
using StopResult = RecordingManager::StopRecordingResult;

inline constexpr const char* kMicrophonePermission = "android.permission.RECORD_AUDIO";

// The stepped synthetic source with the back camera alone: a request for the user-facing camera falls
// back to it, so the app faces the user with a camera that has a torch.
class BackCameraOnlyBackend : public CameraAppTesting::SpyCameraBackend {
 public:
  using SpyCameraBackend::SpyCameraBackend;
  int DeviceCount() const override { return 1; }
};

struct RecordingRigOptions {
  Platform::SyntheticCameraOptions camera = TinyCamera();
  bool backCameraOnly = false;
  Platform::FacingRequest facing = Platform::FacingRequest::PreferWorld;
  Platform::AudioMode audioMode = Platform::AudioMode::AudioDevice;
  double frameSeconds = 1.0 / 30.0;

  static Platform::SyntheticCameraOptions TinyCamera() {
    Platform::SyntheticCameraOptions options;
    options.width = 32;
    options.height = 32;
    return options;
  }
};

// The app's recording scene: the panels a take moves between (under a UI manager), the managers the
// effect looks for, the recording object with the recorder (a tone as its microphone, takes written
// into a folder of the test's own) and the recording manager, a video player, and the camera object on
// a tiny stepped synthetic camera with a pass-through effect. Every event of the recording manager is
// noted in `events`, every finished take in `takes`.
class RecordingRig {
 public:
  explicit RecordingRig(const RecordingRigOptions& options = {}) : scene(options.frameSeconds) {
    Engine::SceneObject& ui = scene.Create("UI");
    mainPanel = &scene.Create("Main Panel", &ui).AddComponent<Vantori::Common::UI::MainPanel>();
    review = &scene.Create("Post Recording Panel", &ui).AddComponent<Vantori::Common::PostRecordingPanel>();
    ui.AddComponent<Vantori::Common::UI::UiManager>();

    Engine::SceneObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    Engine::SceneObject& output = scene.Create("Camera Output", &canvas);
    output.AddComponent<Engine::RectTransform>();
    Engine::RawImage& rawImage = output.AddComponent<Engine::RawImage>();
    Engine::SceneObject& debug = scene.Create("Debug Panel", &canvas);
    debug.AddComponent<Engine::RectTransform>();
    auto& debugPanel = debug.AddComponent<Vantori::Common::UI::DebugPanel>();
    debugPanel.SetSlidersRoot(&scene.Create("Sliders", &debug).AddComponent<Engine::RectTransform>());

    player = &scene.Create("Video Player").AddComponent<Platform::MediaPlayer>();
    player->SetWaitForDecoder(true);
    player->SetAudioOutputEnabled(false);

    // Put together inactive: the manager looks for its collaborators when it is first active.
    recordingObject = &scene.Create("Recording Manager");
    recordingObject->SetActive(false);
    audio = &recordingObject->AddComponent<Platform::AudioManager>();
    audio->SetInput(Platform::AudioInput::Tone);
    recorder = &recordingObject->AddComponent<Platform::Recorder>();
    recorder->SetCacheDirectory(folder.Path());
    recorder->SetAudioManager(audio);
    recorder->SetAudioMode(options.audioMode);
    recorder->SetEncoderThreads(1);
    recorder->SetWriterFactory([this, made = writersMade_](const Platform::TakeSettings& settings,
                                                           const std::filesystem::path& file,
                                                           std::string* error) {
      std::unique_ptr<Platform::TakeWriter> writer = makeWriter(settings, file, error);
      ++*made;
      return writer;
    });
    // Before the manager's own subscription, so a test can change the file before the manager sees it.
    recorder->OnRecordingCompleted().Add([this](std::shared_ptr<Platform::MediaAsset> asset) {
      if (beforeManagerHearsOfTake) beforeManagerHearsOfTake(asset);
      takes.push_back(std::move(asset));
    });
    recording = &recordingObject->AddComponent<RecordingManager>();
    recording->SetMediaPlayer(player);

    scene.Create("Device Orientation Manager").AddComponent<Common::Scripts::UI::DeviceOrientationManager>();
    application = &scene.Create("Application Manager").AddComponent<Vantori::Common::ApplicationManager>();

    Engine::SceneObject& cameraObject = scene.Create("Device Camera");
    cameraObject.SetActive(false);
    camera = &cameraObject.AddComponent<Platform::CameraManager>();
    std::unique_ptr<CameraAppTesting::SpyCameraBackend> backend =
        options.backCameraOnly ? std::make_unique<BackCameraOnlyBackend>(options.camera)
                               : std::make_unique<CameraAppTesting::SpyCameraBackend>(options.camera);
    camera->SetBackend(std::move(backend));
    camera->SetRequestedFacing(options.facing);
    cameraManager = &cameraObject.AddComponent<Vantori::Common::DeviceCameraManager>();
    cameraManager->SetPostProcessingModuleTemplate(
        {"Pass Through Module", [](Engine::SceneObject& root) {
           root.AddComponent<Vantori::Common::Postprocessing::PassThroughModule>();
         }});
    cameraManager->SetCameraOutputRawImage(&rawImage);
    cameraObject.SetActive(true);
    module = cameraManager->PostProcessingModule();

    recordingObject->SetActive(true);
    NoteEvents();
  }

  ~RecordingRig() {
    Engine::Application::Reset();
    Platform::Permissions::Reset();
  }

  RecordingRig(const RecordingRig&) = delete;
  RecordingRig& operator=(const RecordingRig&) = delete;

  // Starts the camera and steps until the effect has announced its output.
  void StartCamera() {
    cameraManager->StartRunning();
    StepUntil([&] { return cameraManager->OutputTexture() != nullptr; }, 3.0);
    ASSERT_NE(cameraManager->OutputTexture(), nullptr);
  }

  // One frame each; then waits (in real time) until the recorder's worker has done the frame's work:
  // opened the encoder of a take asked for in it, taken its picture. A take thus starts in the frame
  // after it was asked for and runs on engine time alone, however slow the machine.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      scene.Step();
      if (idle_ && recorder->Status() != Platform::RecorderStatus::Idle) {
        for (int wait = 0; wait < 3000 && writersMade_->load() == writersWhenIdle_ && !NoPictureWillBeTaken();
             ++wait) {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
      idle_ = recorder->Status() == Platform::RecorderStatus::Idle;
      if (idle_) writersWhenIdle_ = writersMade_->load();
      for (int wait = 0; wait < 3000 && recorder->QueuedPictures() > 0 && !NoPictureWillBeTaken(); ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }

  // Steps until `done` holds (tested after each frame, and once before the first); the engine time at
  // which it first held, or -1 when it did not within `seconds` of engine time.
  double StepUntil(const std::function<bool()>& done, double seconds) {
    const double end = Now() + seconds;
    while (!done()) {
      if (Now() >= end) return -1.0;
      Step();
    }
    return Now();
  }

  // Steps until `done` holds while work runs on other threads (finishing a file, a save, a share);
  // false when it does not within a generous bound of real time.
  bool Settle(const std::function<bool()>& done) {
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
    StepUntil([] { return false; }, seconds);
  }

  static double Now() { return Engine::Time::SinceStartAsDouble(); }

  // Starts a recording and steps until its start has been reported; false when it was not.
  bool Start() {
    const std::size_t before = events.size();
    recording->StartRecording(nullptr);
    return StepUntil([&] { return Noted("Start", before); }, 10.0) >= 0.0;
  }

  // A user stop, stepped until the stop has been reported and the take has come in.
  bool StopAndSettle() {
    const std::size_t takesBefore = takes.size();
    const std::size_t before = events.size();
    recording->StopRecording(0.0f, nullptr);
    return Settle([&] { return Noted("Stop", before) && takes.size() > takesBefore; });
  }

  // A take of `seconds` of engine time, stopped by the user; its file, or empty.
  std::filesystem::path RecordTake(double seconds) {
    recording->SetRecordingDuration(0);
    if (!Start()) return {};
    Run(seconds);
    if (!StopAndSettle() || !takes.back()) return {};
    return takes.back()->Path();
  }

  // Whether an event whose note begins with `prefix` came after the first `from` events.
  bool Noted(const std::string& prefix, std::size_t from = 0) const {
    for (std::size_t i = from; i < events.size(); ++i) {
      if (events[i].starts_with(prefix)) return true;
    }
    return false;
  }

  bool Logged(const std::string& line) { return scene.Log().Count(line) > 0; }
  bool LoggedStarting(const std::string& prefix) { return CountStarting(prefix) > 0; }
  int CountStarting(const std::string& prefix) {
    int count = 0;
    for (const Engine::LogEntry& entry : scene.Log().Entries()) {
      if (entry.text.starts_with(prefix)) ++count;
    }
    return count;
  }
  // The position of the first entry with exactly this text, or -1.
  int IndexOf(const std::string& line) {
    const std::vector<Engine::LogEntry> entries = scene.Log().Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (entries[i].text == line) return static_cast<int>(i);
    }
    return -1;
  }

  CameraAppTesting::SpyCameraDevice& Device() {
    return static_cast<CameraAppTesting::SpyCameraDevice&>(*camera->ActiveDevice());
  }
  bool TorchOn() { return Device().TorchLevel() > 0.0f; }

  // Declared before the scene, so it is there for as long as anything in the scene can reach it.
  Platform::TestFolder folder{"recording"};
  std::vector<std::string> events;
  std::vector<std::shared_ptr<Platform::MediaAsset>> takes;
  std::function<void(const std::shared_ptr<Platform::MediaAsset>&)> beforeManagerHearsOfTake;
  // Set by a test whose take fails on the encoder's thread before its writer is made, which then takes
  // no picture: Step need not wait for either.
  std::function<bool()> noPictureWillBeTaken;
  // Makes each take's writer, on the recorder's worker: the real one unless a test puts another here.
  Platform::TakeWriterFactory makeWriter = &Platform::Mp4FragmentWriter::Open;

  Testing::TestScene scene;
  Vantori::Common::UI::MainPanel* mainPanel = nullptr;
  Vantori::Common::PostRecordingPanel* review = nullptr;
  Platform::MediaPlayer* player = nullptr;
  Engine::SceneObject* recordingObject = nullptr;
  Platform::AudioManager* audio = nullptr;
  Platform::Recorder* recorder = nullptr;
  RecordingManager* recording = nullptr;
  Vantori::Common::ApplicationManager* application = nullptr;
  Platform::CameraManager* camera = nullptr;
  Vantori::Common::DeviceCameraManager* cameraManager = nullptr;
  Vantori::Common::Postprocessing::PostProcessingModule* module = nullptr;

 private:
  // The writers made so far (counted on the worker), and as many as there were when the recorder was
  // last seen idle: a take asked for since is set up once one more is made.
  std::shared_ptr<std::atomic<int>> writersMade_ = std::make_shared<std::atomic<int>>(0);
  int writersWhenIdle_ = 0;
  bool idle_ = true;

  bool NoPictureWillBeTaken() const { return noPictureWillBeTaken && noPictureWillBeTaken(); }

  static const char* ResultName(int result) {
    return result == 1 ? "Success" : result == 2 ? "Error" : "None";
  }

  void NoteEvents() {
    recording->OnStartRecording.Add(
        [this](StartResult r) { events.push_back(std::string("Start ") + ResultName(static_cast<int>(r))); });
    recording->OnStopRecording.Add(
        [this](StopResult r) { events.push_back(std::string("Stop ") + ResultName(static_cast<int>(r))); });
    recording->OnAbortRecording.Add(
        [this](StopResult r) { events.push_back(std::string("Abort ") + ResultName(static_cast<int>(r))); });
    recording->OnCounter.Add(
        [this](std::int32_t left) { events.push_back("Counter " + std::to_string(left)); });
    recording->OnMediaSaved.Add(
        [this](bool saved) { events.push_back(std::string("MediaSaved ") + (saved ? "True" : "False")); });
  }
};

}  // namespace RecordingTesting
