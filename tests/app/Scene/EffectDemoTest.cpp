#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/DebugPanel.h"
#include "app/Common/Scripts/UI/Fields/FloatField.h"
#include "app/Scene/EffectDemo.h"
#include "app/Scene/LiveViewScene.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/platform/window/PngImage.h"
#include "tests/support/HeadlessRun.h"

namespace Vantori::Scene {
namespace {

namespace fs = std::filesystem;

// The share of a half of the picture whose pixels pass `test` (red, green, blue, 0 to 255).
double Share(const Testing::PngImage& image, bool rightHalf, const std::function<bool(int, int, int)>& test) {
  const int x0 = rightHalf ? image.width / 2 : 0;
  const int x1 = rightHalf ? image.width : image.width / 2;
  int hits = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::uint8_t* p = &image.bgra[(static_cast<std::size_t>(y) * image.width + x) * 4];
      hits += test(p[2], p[1], p[0]) ? 1 : 0;
    }
  }
  return static_cast<double>(hits) / (static_cast<double>(x1 - x0) * image.height);
}

// `solvey --headless --effect-demo` at a small size: eight seconds in, the person stands in the room
// holding the cloth. On the left the cloth has turned into the wall behind it; on the right the room
// has become the beach while the person and the cloth stay.
TEST(EffectDemoTest, TheClothTurnsInvisibleAndThePictureReplacesTheRoom) {
  Testing::HeadlessRun run("effect-demo");
  const fs::path& folder = run.Folder();
  Engine::CaptureLogSink* log = &run.Log();
  {
    Platform::HeadlessWindow window(270, 480);
    Platform::MainLoop loop(window);
    loop.SetFrameLimit(240);
    loop.SetScreenshot(folder / "demo.png");
    Engine::Scene scene;
    LiveViewScene liveView(
        scene, *Platform::CameraSelection::Parse("synthetic:360x640"), Platform::CameraPacing::Stepped,
        {"Solvey Effect",
         [](Engine::SceneObject& root) { root.AddComponent<Solvey::PostProcessing::SolveyModule>(); }});
    EffectDemo::Add(liveView);
    liveView.StartCamera();
    ASSERT_TRUE(loop.Run(scene));
    EXPECT_TRUE(log->Lines(Engine::LogLevel::Warning).empty());
    const auto errors = log->Lines(Engine::LogLevel::Error);
    EXPECT_TRUE(errors.empty()) << errors.front();

    // The debug menu tunes the camera's effect, not the demo's second one.
    auto* panel = scene.Find<Common::UI::DebugPanel>(Engine::Inactive::Include);
    ASSERT_NE(panel, nullptr);
    ASSERT_GT(panel->Root()->ChildCount(), 0);
    auto* blur = panel->Root()->GetChild(0).Owner().GetComponent<Common::UI::FloatField>();
    ASSERT_NE(blur, nullptr);
    blur->GetSlider()->SetValue(2.0f);
    auto* cameraEffect =
        dynamic_cast<Solvey::PostProcessing::SolveyModule*>(liveView.Camera()->PostProcessingModule());
    ASSERT_NE(cameraEffect, nullptr);
    EXPECT_FLOAT_EQ(cameraEffect->BlurValue(), 2.0f);

    const auto shot = Testing::PngImage::Load(folder / "demo.png");
    ASSERT_TRUE(shot);
    const auto green = [](int r, int g, int b) { return g > r + 50 && g > b + 50; };
    const auto sky = [](int r, int g, int b) { return b > 220 && b > r + 40 && g > 140; };
    EXPECT_LT(Share(*shot, false, green), 0.005) << "the cloth is keyed out";
    EXPECT_GT(Share(*shot, true, green), 0.10) << "the cloth stays in front of the picture";
    EXPECT_GT(Share(*shot, true, sky), 0.15) << "the picture shows where the room was";
    EXPECT_LT(Share(*shot, false, sky), 0.01) << "the cloth shows the room, not the picture";

    // Against the picture kept from a run that was looked at: the shares above catch a broken effect,
    // this catches a changed one (a fringe, a moved edge, a wrong colour).
    const auto reference =
        Testing::PngImage::Load(fs::path(SOLVEY_SOURCE_DIR) / "tests/data/effect_demo_reference.png");
    const fs::path kept = fs::temp_directory_path() / "solvey-effect-demo-actual.png";
    fs::copy_file(folder / "demo.png", kept, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(reference) << "this run's picture: " << kept;
    ASSERT_EQ(shot->width, reference->width);
    ASSERT_EQ(shot->height, reference->height);
    const auto [meanDifference, farOffShare] = shot->DifferenceFrom(*reference);
    EXPECT_LT(meanDifference, 2.0) << "this run's picture: " << kept;
    EXPECT_LE(farOffShare, 0.005) << "this run's picture: " << kept;
  }
}

}  // namespace
}  // namespace Vantori::Scene
