/*
 * Runs the live view with synthetic cameras and checks what reaches the screen's image when the
 * camera works, fails to start, is lost while running, or meets an effect template that holds no
 * module. The first test drives a main loop on an off-screen window and compares its screenshot
 * with the camera's texture; the others step a test scene and read its log and the output image.
 * The camera's start is requested before any frame runs and plays out over the frames that follow,
 * so the checks come after them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/PostProcessing/PassThroughModule.h"
#include "app/Scene/LiveViewScene.h"
#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "platform/camera/CameraManager.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/platform/window/PngImage.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/TestScene.h"

namespace Vantori::Scene {
namespace {

namespace fs = std::filesystem;

// A template is a name and a function that fills the root object it is given. The pixel comparison
// below needs an effect that leaves the camera's picture as it is.
Engine::Template PassThrough() {
  return {"Effect",
          [](Engine::SceneObject& root) { root.AddComponent<Common::Postprocessing::PassThroughModule>(); }};
}

// A text that does not parse is reported with EXPECT, as ASSERT cannot be used in a function that
// returns a value. The default selection then lets the caller carry on without reading an empty
// optional.
Platform::CameraSelection Camera(const std::string& text) {
  const auto selection = Platform::CameraSelection::Parse(text);
  EXPECT_TRUE(selection) << text;
  return selection.value_or(Platform::CameraSelection());
}

// The live view run off-screen for three seconds, as `solvey --headless --frames 90 --screenshot`
// does: the screen shows the camera's picture, covering it without distortion.
TEST(LiveViewSceneTest, TheScreenShowsTheCameraPictureCoveringIt) {
  // Declared outside the block, so that the folder and the log outlive the window, the loop and
  // the scene.
  Testing::HeadlessRun run("live");
  const fs::path& folder = run.Folder();
  Engine::CaptureLogSink* log = &run.Log();
  {
    constexpr int kWidth = 270;
    constexpr int kHeight = 480;
    Platform::HeadlessWindow window(kWidth, kHeight);
    Platform::MainLoop loop(window);
    loop.SetFrameLimit(90);
    loop.SetScreenshot(folder / "live.png");
    Engine::Scene scene;
    // A landscape camera on a portrait window: a picture stretched to fit instead of cropped would
    // fail the comparison below.
    LiveViewScene liveView(scene, Camera("synthetic:320x180"), Platform::CameraPacing::Stepped,
                           PassThrough());
    liveView.StartCamera();
    ASSERT_TRUE(loop.Run(scene));
    EXPECT_TRUE(log->Lines(Engine::LogLevel::Error).empty());
    EXPECT_TRUE(log->Lines(Engine::LogLevel::Warning).empty());

    Common::DeviceCameraManager* camera = liveView.Camera();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(camera->OutputTexture(), nullptr);
    EXPECT_EQ(camera->OutputRawImage()->GetTexture(), camera->OutputTexture());
    const Engine::Texture2D* frame = camera->CameraManager()->CameraTexture();
    ASSERT_NE(frame, nullptr);

    const auto shot = Testing::PngImage::Load(folder / "live.png");
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, kWidth);
    ASSERT_EQ(shot->height, kHeight);
    // Cover: the 16:9 picture is scaled to the screen's height and cropped equally left and right.
    const double scale = std::max(double(kWidth) / frame->Width(), double(kHeight) / frame->Height());
    const auto pixels = frame->Rgba();
    double difference = 0.0;
    int samples = 0;
    for (int y = 8; y < kHeight - 8; y += 16) {
      for (int x = 8; x < kWidth - 8; x += 16) {
        // Maps the centre of a screen pixel back into the frame: its distance from the screen's
        // centre, divided by the scale, from the frame's centre. For a 320x180 frame the scale is
        // max(0.84, 2.67) = 2.67, so x = 8 gives -126.5 / 2.67 + 160 = 112.6, column 112, and y =
        // 8 gives row 3.
        const int sx =
            std::clamp(int((x + 0.5 - kWidth / 2.0) / scale + frame->Width() / 2.0), 0, frame->Width() - 1);
        const int sy = std::clamp(int((y + 0.5 - kHeight / 2.0) / scale + frame->Height() / 2.0), 0,
                                  frame->Height() - 1);
        const std::uint8_t* expected = &pixels[(std::size_t(sy) * frame->Width() + sx) * 4];
        const std::uint8_t* actual = &shot->bgra[(std::size_t(y) * kWidth + x) * 4];
        // The screenshot holds blue first and the camera's texture red first, so 2 - c pairs equal
        // channels: red is actual[2] and expected[0]. Alpha is not compared.
        for (int c = 0; c < 3; ++c) difference += std::abs(int(actual[2 - c]) - int(expected[c]));
        samples += 3;
      }
    }
    // Sampling positions differ by a fraction of a pixel between the two; the picture is the same.
    EXPECT_LT(difference / samples, 12.0);
  }
}

TEST(LiveViewSceneTest, ACameraThatFailsToStartLeavesTheScreenBlackAndTheAppRunning) {
  Testing::TestScene test;
  LiveViewScene liveView(test.Scene(), Camera("synthetic:96x54,fail-start"), Platform::CameraPacing::Stepped,
                         PassThrough());
  // The operation is kept to read the outcome after the steps: the start has to end, and end as a
  // failure, rather than stay pending.
  const Engine::AsyncOp<> start = liveView.StartCamera();
  test.Step(30);
  ASSERT_TRUE(start.IsDone());
  EXPECT_FALSE(start.Succeeded());
  EXPECT_EQ(test.Log().Count("[Solvey] The camera did not start: no live picture"), 1);
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Exception).size(), 1u);
  const Engine::RawImage* output = liveView.Camera()->OutputRawImage();
  // The black is the image's own opaque colour, with no texture set; once pictures arrive the
  // colour is white, as the next test checks.
  EXPECT_EQ(output->GetColor(), Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(output->GetTexture(), nullptr);
}

TEST(LiveViewSceneTest, ACameraUnpluggedWhileRunningIsReportedOnceAndTheLastPictureStays) {
  Testing::TestScene test;
  LiveViewScene liveView(test.Scene(), Camera("synthetic:96x54,fail-after=1"),
                         Platform::CameraPacing::Stepped, PassThrough());
  liveView.StartCamera();
  test.Step(20);
  Common::DeviceCameraManager* camera = liveView.Camera();
  // Checked before the loss, so that the comparison of textures at the end is about a picture that
  // had really arrived.
  ASSERT_NE(camera->OutputTexture(), nullptr);
  test.Step(60);
  const auto errors = test.Log().Lines(Engine::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 matches only at the start of the text, so the rest of the message may
  // vary.
  EXPECT_EQ(errors[0].rfind("[CameraManager] Lost the camera", 0), 0u) << errors[0];
  EXPECT_EQ(camera->OutputRawImage()->GetTexture(), camera->OutputTexture());
  EXPECT_EQ(camera->OutputRawImage()->GetColor(), Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// A template without an effect is reported once and not copied again for every frame.
TEST(LiveViewSceneTest, AnEffectTemplateWithoutAnEffectIsReportedOnce) {
  Testing::TestScene test;
  LiveViewScene liveView(test.Scene(), Camera("synthetic:96x54"), Platform::CameraPacing::Stepped,
                         Engine::Template{"Nothing", [](Engine::SceneObject&) {}});
  liveView.StartCamera();
  test.Step(30);
  Common::DeviceCameraManager* camera = liveView.Camera();
  EXPECT_EQ(camera->PostProcessingModule(), nullptr);
  // Comparing the whole list checks the text and the count together: 30 steps may add one error,
  // not one for each frame.
  EXPECT_EQ(test.Log().Lines(Engine::LogLevel::Error),
            std::vector<std::string>{"[DeviceCameraManager] The effect template Nothing carries no effect "
                                     "module: frames are not processed"});
  // No copy of the template may stay behind under the camera's object.
  EXPECT_EQ(camera->Owner().GetTransform().ChildCount(), 0);
  EXPECT_EQ(camera->OutputRawImage()->GetTexture(), nullptr);
}

}  // namespace
}  // namespace Vantori::Scene
