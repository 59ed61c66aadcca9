/*
 * Records a five-second take of the live view with its effect and checks that the saved file holds
 * the effect's output and not the raw camera. While the main loop runs, a witness component stores
 * both pictures of each recorded frame. Afterwards the file is decoded, its last picture is
 * matched to the nearest stored output, and the camera frame with the same index serves as the
 * counterexample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <vector>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Scene/LiveViewScene.h"
#include "app/Scene/RecordDemo.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "platform/camera/CameraManager.h"
#include "platform/recorder/Recorder.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/platform/recorder/Mp4Probe.h"
#include "tests/support/HeadlessRun.h"

namespace Vantori::Scene {
namespace {

using Picture = std::vector<std::uint8_t>;

// Keeps what the screen's effect output and the camera showed in every frame of the take, after the
// recorder has copied the frame.
class TakeWitness : public Engine::Component {
 public:
  static constexpr int ExecutionOrder = Platform::Recorder::ExecutionOrder + 1;

  Common::DeviceCameraManager* camera = nullptr;
  Platform::Recorder* recorder = nullptr;
  // The two lists grow together, so one index means the same moment in both; the test relies on
  // this when it looks up the camera's frame for the closest output.
  std::vector<Picture> outputs;
  std::vector<Picture> frames;

 protected:
  void OnLateUpdate() override {
    // The pointers are null until the test sets them, and frames before or after the take are
    // skipped, so index 0 is a frame of the take itself.
    if (!camera || !recorder || recorder->Status() != Platform::RecorderStatus::Recording) return;
    const auto output = camera->OutputTexture()->Rgba();
    const auto frame = camera->CameraManager()->CameraTexture()->Rgba();
    outputs.emplace_back(output.begin(), output.end());
    frames.emplace_back(frame.begin(), frame.end());
  }
};

// Mean difference per colour channel in levels of 0 to 255, without alpha. Two pixels that differ
// by 12 in one channel give 12 / (8 / 4 * 3) = 2. Pictures of unequal size count as infinitely far
// apart, so they can never be the closest match.
double MeanDifference(const Picture& a, const Picture& b) {
  if (a.size() != b.size()) return std::numeric_limits<double>::infinity();
  double sum = 0.0;
  for (std::size_t i = 0; i < a.size(); i += 4) {
    for (std::size_t c = 0; c < 3; ++c) sum += std::abs(int(a[i + c]) - int(b[i + c]));
  }
  return sum / (static_cast<double>(a.size()) / 4.0 * 3.0);
}

// A pixel counts as green when its green exceeds both red and blue by more than 50: (60, 120, 60)
// counts, (60, 110, 60) does not.
double GreenShare(const Picture& p) {
  int green = 0;
  for (std::size_t i = 0; i < p.size(); i += 4) green += p[i + 1] > p[i] + 50 && p[i + 1] > p[i + 2] + 50;
  return static_cast<double>(green) / (static_cast<double>(p.size()) / 4.0);
}

// The recorded file is the effect's output: its last picture is what the output texture held late in
// the take (within what compression changes), with the cloth gone that the camera still shows.
TEST(RecordDemoTakeTest, TheFileShowsTheEffectsOutput) {
  Testing::HeadlessRun run("record-take");
  std::optional<std::filesystem::path> saved;
  TakeWitness* witness = nullptr;
  {
    Platform::HeadlessWindow window(320, 240);
    Platform::MainLoop loop(window);
    loop.SetFrameLimit(600);
    Engine::Scene scene;
    LiveViewScene liveView(
        scene, *Platform::CameraSelection::Parse("synthetic:320x240"), Platform::CameraPacing::Stepped,
        {"Solvey Effect",
         [](Engine::SceneObject& root) { root.AddComponent<Solvey::PostProcessing::SolveyModule>(); }});
    witness = &scene.CreateObject("Witness").AddComponent<TakeWitness>();
    witness->camera = liveView.Camera();
    witness->recorder = scene.Find<Platform::Recorder>(Engine::Inactive::Include);
    auto& demo = scene.CreateObject("Record Demo").AddComponent<RecordDemo>();
    demo.SetDuration(5);
    // Writes to a variable declared outside the block, so the reference stays valid for as long as
    // the scene can call back.
    demo.SetFinished([&saved](const std::optional<std::filesystem::path>& file) { saved = file; });
    liveView.StartCamera();
    loop.Run(scene);
    ASSERT_TRUE(saved) << "the take was not saved";

    const std::vector<Picture> pictures = Platform::DecodePictures(*saved);
    // Five seconds at 30 frames a second make 150 pictures; the bound leaves ten to spare.
    ASSERT_GE(pictures.size(), 140u);
    ASSERT_FALSE(witness->outputs.empty());
    const Picture& last = pictures.back();
    double closest = std::numeric_limits<double>::infinity();
    std::size_t at = 0;
    for (std::size_t i = 0; i < witness->outputs.size(); ++i) {
      if (const double d = MeanDifference(last, witness->outputs[i]); d < closest) closest = d, at = i;
    }
    EXPECT_LT(closest, 4.0) << "the last picture is no output the effect drew";
    // Without this, a recording of the plain camera could pass wherever the effect changes little:
    // with a closest distance of 2.5, the camera's frame must be more than 3.5 away.
    EXPECT_GT(MeanDifference(last, witness->frames[at]), closest + 1.0) << "the raw camera is as close";
    EXPECT_GT(at, witness->outputs.size() / 2) << "the last picture is an output of the take's first half";
    // The cloth must be in the camera's view, or its absence from the file would prove nothing. In
    // a 320x240 picture the two limits are more than 1,536 green pixels here and fewer than 154 in
    // the recording.
    EXPECT_GT(GreenShare(witness->frames[at]), 0.02) << "the camera shows the cloth";
    EXPECT_LT(GreenShare(last), 0.002) << "the recording does not";
  }
}

}  // namespace
}  // namespace Vantori::Scene
