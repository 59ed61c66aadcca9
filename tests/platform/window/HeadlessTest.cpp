/*
 * Runs the main loop on an off-screen window and checks what it draws, when it stops and how
 * pointer, wheel and text input reach the demo scene. The loop steps a scene until a frame limit
 * or a quit and can save its last frame as a PNG, which the tests read back through PngImage.
 * Input, Screen, Time and the log are static state shared by all of this, so the fixture resets
 * them around each test. The orientation tests need no loop: they change the window and read the
 * result from Screen, Input and the window's surface.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "platform/window/DemoScene.h"
#include "platform/window/HeadlessWindow.h"
#include "platform/window/MainLoop.h"
#include "tests/platform/window/PngImage.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Testing::PngImage;

// Quits the app in the given frame, as the app's own code would.
class QuitInFrame : public Engine::Component {
 public:
  explicit QuitInFrame(int frame) : frame_(frame) {}

 protected:
  // Asks to quit only when the count matches exactly, so a frame number the run never reaches
  // leaves the loop going.
  void OnUpdate() override {
    if (Engine::Time::FrameCount() == frame_) Engine::Application::Quit();
  }

 private:
  int frame_;
};

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; afterwards the string
    // holds the folder's real name. A new folder per test keeps pictures of parallel runs apart.
    std::string pattern = (fs::temp_directory_path() / "solvey-headless-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Engine::Application::Reset();
    Engine::Input::Reset();
    Engine::Screen::Reset();
    // With the other sinks gone, log lines are captured in log_, where the tests can count them by
    // level.
    Engine::Log::ClearSinks();
    Engine::Log::AddSink(log_);
  }
  void TearDown() override {
    Engine::Log::ResetSinks();
    // Replaces whatever clock a run has left behind, so later tests get the system's time again.
    Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
    Engine::Application::Reset();
    Engine::Input::Reset();
    Engine::Screen::Reset();
    fs::remove_all(folder_);
  }

  // Runs the demo off-screen as `solvey --headless --frames <frames> --screenshot <file>` does.
  bool RunDemo(int frames, const fs::path& screenshot, int width = 540, int height = 960) {
    // Locals are destroyed in reverse order, so the demo goes before its scene and the loop before
    // its window. Each call builds all four anew, which is what lets two runs be compared.
    HeadlessWindow window(width, height);
    MainLoop loop(window);
    loop.SetFrameLimit(frames);
    loop.SetScreenshot(screenshot);
    Engine::Scene scene;
    DemoScene demo(scene);
    const bool saved = loop.Run(scene);
    // The frame count must be right whether or not the picture could be saved, so it is checked
    // apart from the result.
    EXPECT_EQ(loop.FramesRun(), frames);
    return saved;
  }

  fs::path folder_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(HeadlessTest, DemoSceneLooksLikeItsReference) {
  const fs::path shot = folder_ / "demo.png";
  ASSERT_TRUE(RunDemo(60, shot));
  // Sixty frames on the stepped clock are exactly two seconds.
  EXPECT_EQ(Engine::Time::FrameCount(), 60);
  EXPECT_NEAR(Engine::Time::SinceStartAsDouble(), 2.0, 1e-9);
  EXPECT_TRUE(log_->Lines(Engine::LogLevel::Error).empty());

  const auto actual = PngImage::Load(shot);
  const auto reference = PngImage::Load(fs::path(SOLVEY_SOURCE_DIR) / "tests/data/demo_reference.png");
  ASSERT_TRUE(actual && reference);
  ASSERT_EQ(actual->width, reference->width);
  ASSERT_EQ(actual->height, reference->height);

  // Fonts may land a pixel apart between machines, so the comparison allows small local differences
  // but not a missing or misplaced control.
  const auto [meanDifference, farOffShare] = actual->DifferenceFrom(*reference);
  const fs::path kept = fs::temp_directory_path() / "solvey-demo-actual.png";
  // The exact opposite of the two checks below, so a copy is kept just when one of them fails: a
  // share of exactly 0.01 passes and copies nothing. The copy lies outside folder_, which TearDown
  // deletes.
  if (meanDifference >= 3.0 || farOffShare > 0.01)
    fs::copy_file(shot, kept, fs::copy_options::overwrite_existing);
  EXPECT_LT(meanDifference, 3.0) << "this run's picture: " << kept;
  EXPECT_LE(farOffShare, 0.01) << "this run's picture: " << kept;
}

TEST_F(HeadlessTest, RunsRepeatExactly) {
  ASSERT_TRUE(RunDemo(12, folder_ / "first.png", 270, 480));
  ASSERT_TRUE(RunDemo(12, folder_ / "second.png", 270, 480));
  const auto first = PngImage::Load(folder_ / "first.png");
  const auto second = PngImage::Load(folder_ / "second.png");
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->width, 270);
  EXPECT_EQ(first->height, 480);
  // Unlike the comparison with the reference, this allows no tolerance: both pictures come from
  // the same machine and fonts.
  EXPECT_TRUE(first->bgra == second->bgra);
  // Two blank pictures would be equal as well, so the picture must also show some variety.
  EXPECT_GT(first->DistinctColours(16), 4);
}

TEST_F(HeadlessTest, QuitEndsTheLoopAfterThatFrameAndTheLastFrameIsSaved) {
  HeadlessWindow window(64, 64);
  MainLoop loop(window);
  loop.SetScreenshot(folder_ / "last.png");
  Engine::Scene scene;
  // The test sets no frame limit, so the quit is what has to end the loop.
  scene.CreateObject("Quitter").AddComponent<QuitInFrame>(5);
  ASSERT_TRUE(loop.Run(scene));
  EXPECT_EQ(loop.FramesRun(), 5);
  const auto last = PngImage::Load(folder_ / "last.png");
  ASSERT_TRUE(last);
  EXPECT_EQ(last->width, 64);
}

TEST_F(HeadlessTest, AScreenshotThatCannotBeWrittenIsReportedAndTheRunStillEnds) {
  HeadlessWindow window(32, 32);
  MainLoop loop(window);
  loop.SetFrameLimit(2);
  // The parent folder is never created, so saving must fail after both frames have run.
  loop.SetScreenshot(folder_ / "missing-folder" / "shot.png");
  Engine::Scene scene;
  EXPECT_FALSE(loop.Run(scene));
  EXPECT_EQ(loop.FramesRun(), 2);
  EXPECT_EQ(log_->Lines(Engine::LogLevel::Warning).size(), 1u);
}

// The demo's controls answer the pointer the way the window layer feeds it: y up, in pixels.
TEST_F(HeadlessTest, DemoControlsAnswerPointerWheelAndTyping) {
  HeadlessWindow window(540, 960);
  MainLoop loop(window);
  Engine::Scene scene;
  DemoScene demo(scene);
  int frames = 0;
  // The limit counts the frames of the loop's whole life, so a running total is kept: run(2) sets
  // it to 2, and a run(1) after that sets it to 3 and adds one frame.
  auto run = [&](int count) {
    frames += count;
    loop.SetFrameLimit(frames);
    loop.Run(scene);
  };
  // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 40) and (300, 80)
  // give (200, 60). The cast is unchecked, so use this for UI objects only.
  auto centreOf = [&](std::string_view name) {
    Engine::SceneObject* object = scene.FindObject(name, Engine::Inactive::Include);
    EXPECT_NE(object, nullptr) << name;
    const auto corners = static_cast<Engine::RectTransform&>(object->GetTransform()).GetWorldCorners();
    return Engine::Vector2((corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2);
  };
  // Press and release get a frame each, so the controls see the pointer down and then up. A tap
  // thus costs two frames.
  auto tap = [&](Engine::Vector2 point) {
    Engine::Input::SetPointerPosition(point);
    Engine::Input::SetPointerPressed(true);
    run(1);
    Engine::Input::SetPointerPressed(false);
    run(1);
  };
  // Positions are read as they stand at the moment of the call, so the scene runs a little before
  // the first lookup.
  run(2);

  Engine::Text* recordLabel =
      scene.FindObject("Record Button")->FindChild("Text")->GetComponent<Engine::Text>();
  // The label's text is compared with its bold tags, and the second tap must bring the first
  // wording back.
  tap(centreOf("Record Button"));
  EXPECT_EQ(recordLabel->GetText(), "<b>Stop</b>");
  tap(centreOf("Record Button"));
  EXPECT_EQ(recordLabel->GetText(), "<b>Record</b>");

  auto* five = scene.FindObject("Toggle 5 s")->GetComponent<Engine::Toggle>();
  auto* ten = scene.FindObject("Toggle 10 s")->GetComponent<Engine::Toggle>();
  ASSERT_TRUE(five && ten);
  // The 10 s toggle starts switched on, so one tap has to do two things: turn 5 s on, and turn 10
  // s off although it was not touched.
  EXPECT_TRUE(ten->IsOn());
  tap(centreOf("Toggle 5 s"));
  EXPECT_TRUE(five->IsOn());
  EXPECT_FALSE(ten->IsOn());

  // A press on the track a quarter of the way along moves the slider there, and its label follows.
  Engine::SceneObject* track = scene.FindObject("Exposure Slider");
  ASSERT_NE(track, nullptr);
  const auto corners = static_cast<Engine::RectTransform&>(track->GetTransform()).GetWorldCorners();
  // For a track from x = 100 to x = 300 this presses at 150, halfway up its height.
  tap({corners[0].x + (corners[2].x - corners[0].x) * 0.25f, (corners[0].y + corners[2].y) / 2});
  const float value = track->GetComponent<Engine::Slider>()->Value();
  EXPECT_NEAR(value, 0.25f, 0.05f);
  // Built from the slider's actual value, not from 0.25, so the label is checked exactly even
  // where the value is only roughly known: 0.2468 must read "Exposure 0.25".
  EXPECT_EQ(scene.FindObject("Slider Value")->GetComponent<Engine::Text>()->GetText(),
            Engine::Format("Exposure {0:0.00}", value));

  // A tap focuses the input field; typed text lands in it and in its label.
  tap(centreOf("Take Name"));
  Engine::Input::AddInputText("Beach");
  run(1);
  auto* field = scene.FindObject("Take Name")->GetComponent<Engine::InputField>();
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(field->GetText(), "Beach");
  EXPECT_EQ(field->TextComponent()->GetText(), "Beach");

  // The wheel turned towards the user over the list brings later rows up.
  auto& content = static_cast<Engine::RectTransform&>(scene.FindObject("Content")->GetTransform());
  const float before = content.AnchoredPosition().y;
  Engine::Input::SetPointerPosition(centreOf("Scroll View"));
  Engine::Input::SetScrollDelta({0.0f, -2.0f});
  run(10);
  // With y pointing up, a larger y means the content has moved up. The margin of 50 keeps a tiny
  // shift from passing as a scroll.
  EXPECT_GT(content.AnchoredPosition().y, before + 50.0f);
}

TEST_F(HeadlessTest, WindowPublishesSizeAndOrientation) {
  HeadlessWindow window(1280, 720);
  // Nothing has been pumped or resized yet, so the constructor alone must have published the size
  // and orientation.
  EXPECT_EQ(Engine::Screen::Width(), 1280);
  EXPECT_EQ(Engine::Screen::Height(), 720);
  EXPECT_EQ(window.Surface().Width(), 1280);
  EXPECT_EQ(window.Surface().Height(), 720);
  EXPECT_EQ(Engine::Input::DeviceOrientation(), Engine::DeviceOrientation::LandscapeLeft);

  window.SetOrientation(Engine::DeviceOrientation::LandscapeRight);
  EXPECT_EQ(Engine::Input::DeviceOrientation(), Engine::DeviceOrientation::LandscapeRight);
  // Pumping events must not undo what a test or a scenario set on Input.
  Engine::Input::SetDeviceOrientation(Engine::DeviceOrientation::FaceDown);
  window.PumpEvents();
  EXPECT_EQ(Engine::Input::DeviceOrientation(), Engine::DeviceOrientation::FaceDown);

  // A resize does publish again: 540x960 is taller than wide and does not fit the landscape turn
  // chosen earlier, so Portrait replaces the FaceDown set on Input.
  window.Resize(540, 960);
  EXPECT_EQ(Engine::Screen::Height(), 960);
  EXPECT_EQ(window.Surface().Height(), 960);
  EXPECT_EQ(Engine::Input::DeviceOrientation(), Engine::DeviceOrientation::Portrait);
}

// As a phone's auto-rotating screen: a turn of the other family swaps the screen's sides, one of the
// same family or lying flat leaves them; the turn itself holds on the turned screen.
TEST_F(HeadlessTest, ATurnOfTheOtherFamilySwapsTheScreensSides) {
  using Engine::DeviceOrientation;
  struct TurnCase {
    int width;
    int height;
    DeviceOrientation turn;
    int turnedWidth;
    int turnedHeight;
  };
  for (const TurnCase& c :
       std::vector<TurnCase>{{540, 960, DeviceOrientation::LandscapeLeft, 960, 540},
                             {540, 960, DeviceOrientation::LandscapeRight, 960, 540},
                             {1280, 720, DeviceOrientation::Portrait, 720, 1280},
                             {1280, 720, DeviceOrientation::PortraitUpsideDown, 720, 1280},
                             {1280, 720, DeviceOrientation::LandscapeRight, 1280, 720},
                             {540, 960, DeviceOrientation::PortraitUpsideDown, 540, 960},
                             {540, 960, DeviceOrientation::FaceUp, 540, 960},
                             {1280, 720, DeviceOrientation::FaceDown, 1280, 720}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << EnumName(c.turn));
    // A new window for each row, so that no turn carries over from the row before.
    HeadlessWindow window(c.width, c.height);
    window.SetOrientation(c.turn);
    EXPECT_EQ(Engine::Screen::Width(), c.turnedWidth);
    EXPECT_EQ(Engine::Screen::Height(), c.turnedHeight);
    EXPECT_EQ(window.Surface().Width(), c.turnedWidth);
    EXPECT_EQ(window.Surface().Height(), c.turnedHeight);
    // Guards against the shape deciding alone: 540x960 turned to LandscapeRight becomes 960x540,
    // and a window of that shape with no chosen turn would report LandscapeLeft.
    EXPECT_EQ(Engine::Input::DeviceOrientation(), c.turn);
  }
}

}  // namespace
}  // namespace Platform
