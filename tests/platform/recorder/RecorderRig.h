#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "engine/render/RenderTexture.h"
#include "platform/recorder/AudioManager.h"
#include "platform/recorder/Recorder.h"
#include "tests/platform/recorder/Mp4Probe.h"
#include "tests/support/TestScene.h"

namespace Platform {

// A folder of its own for one test, removed with everything in it afterwards.
class TestFolder {
 public:
  explicit TestFolder(const std::string& kind) {
    // A parameterised test's name holds a '/', which must not make a folder of its own.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    path_ = std::filesystem::temp_directory_path() /
            ("solvey-" + kind + "-" + std::to_string(::getpid()) + "-" + test);
    std::filesystem::remove_all(path_);
  }
  ~TestFolder() { std::filesystem::remove_all(path_); }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The names of the files in it, sorted; none when it does not exist.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// A scene on a fixed clock with a recorder that records a small render texture, into which every step
// draws its number, and the tone as its sound, into a folder of the test's own.
class RecorderRig {
 public:
  explicit RecorderRig(double frameSeconds = 1.0 / 30.0, int width = 64, int height = 48)
      : scene(frameSeconds), texture(std::make_unique<Engine::RenderTexture>(width, height)) {
    Engine::SceneObject& object = scene.Create("Recorder");
    audio = &object.AddComponent<AudioManager>();
    audio->SetInput(AudioInput::Tone);
    recorder = &object.AddComponent<Recorder>();
    recorder->SetCacheDirectory(folder.Path());
    recorder->SetInputTexture(texture.get());
    recorder->SetResolutionMode(ResolutionMode::Custom);
    recorder->SetCustomResolution(width, height);
    recorder->SetAudioMode(AudioMode::AudioDevice);
    recorder->SetAudioManager(audio);
    recorder->SetEncoderThreads(2);
    recorder->OnRecordingCompleted().Add([this](std::shared_ptr<MediaAsset> asset) {
      completed.push_back(std::move(asset));
      completedAfterStop = completedAfterStop && (!lastStop || lastStop->IsDone());
    });
    texture->Create();
  }

  // Draws the next number into the texture and runs one frame; then waits (in real time) until the
  // encoder has taken every picture, so that no picture is dropped however slow the machine is.
  void Step(int frames = 1, bool waitForEncoder = true) {
    for (int i = 0; i < frames; ++i) {
      if (Engine::RenderTexture* t = texture.get()) {
        const Engine::MutablePixelView target = t->Target();
        WriteFrameNumber(target.data, target.width, target.height, number++ % 256);
        t->Changed();
      }
      scene.Step();
      for (int wait = 0; waitForEncoder && wait < 5000 && recorder->QueuedPictures() > 0; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  }

  // Steps until `done` holds, as work on the worker brings it about; false when it never does.
  bool Settle(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      scene.Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Steps until `op` has completed; false when it never does.
  template <class T>
  bool Settle(const Engine::AsyncOp<T>& op) {
    return Settle([&] { return op.IsDone(); });
  }

  // A take of `frames` steps once started: started, stepped, stopped, finished. The finished file, or
  // empty.
  std::filesystem::path Record(int frames) {
    const Engine::AsyncOp<> start = Start();
    Step(frames);
    const Engine::AsyncOp<> stop = Stop();
    EXPECT_TRUE(start.Succeeded());
    EXPECT_TRUE(stop.Succeeded());
    if (completed.empty() || !completed.back()) return {};
    return completed.back()->Path();
  }

  // Starts a take and steps until the encoder runs: the take's time begins in that frame.
  Engine::AsyncOp<> Start() {
    const Engine::AsyncOp<> start = recorder->StartRecording();
    EXPECT_TRUE(Settle(start));
    return start;
  }

  Engine::AsyncOp<> Stop() {
    const Engine::AsyncOp<> stop = recorder->StopRecording();
    lastStop = stop;
    EXPECT_TRUE(Settle(stop));
    return stop;
  }

  TestFolder folder{"recorder"};
  Testing::TestScene scene;
  std::unique_ptr<Engine::RenderTexture> texture;
  AudioManager* audio = nullptr;
  Recorder* recorder = nullptr;
  std::vector<std::shared_ptr<MediaAsset>> completed;
  bool completedAfterStop = true;
  std::optional<Engine::AsyncOp<>> lastStop;
  int number = 0;
};

}  // namespace Platform
