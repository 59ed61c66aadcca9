/*
 * Checks two frame-rate labels against rates worked out by hand: a panel that smooths the rate or
 * averages it over an interval in scaled time, and a standalone counter that shows the real-time
 * rate of each frame. A test builds a scene, adds the component, advances the clock by a chosen
 * time, ticks once and reads the label's text. Both labels round halves to the even number, so
 * several frame lengths are picked to land exactly on a half. Screen size and time scale are
 * static engine settings; the time scale is set only once the scene of the test exists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Common/Scripts/UI/Utils/FPSCounterPanel.h"
#include "app/Common/Scripts/UI/Utils/FPSCounterStandalone.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/TestScene.h"

namespace Common::Scripts::UI::Utils {
namespace {

// One frame of `seconds` on the clock: the harness steps fixed frames, these tests need mixed ones.
void Frame(Testing::TestScene& scene, double seconds) {
  // The clock moves before the tick, so the tick measures exactly these seconds. A tick without an
  // advance is a frame of zero length, which the standalone test below uses on purpose.
  scene.Clock().Advance(seconds);
  scene.Scene().Tick();
}

// Gives each test the same screen size and resets it afterwards, because the size is static state
// that would otherwise carry over into the next test.
class FPSCounterPanelTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Screen::SetSize(1080, 1920); }
  void TearDown() override { Engine::Screen::Reset(); }

  // A shown panel with its label as a child.
  FPSCounterPanel& MakePanel(Testing::TestScene& scene) {
    Engine::SceneObject& object = scene.Create("FPSCounterPanel");
    auto& panel = object.AddComponent<FPSCounterPanel>();
    // Set before the first tick, like the label below, so that the very first frame is already
    // measured and shown.
    panel.SetStartsHidden(false);
    Engine::SceneObject& label = scene.Create("Label", &object);
    label.AddComponent<Engine::RectTransform>();
    label_ = &label.AddComponent<Engine::Text>();
    panel.SetFpsText(label_);
    return panel;
  }

  // Not owned: it points into the scene last given to MakePanel and is valid only while that scene
  // lives.
  Engine::Text* label_ = nullptr;
};

TEST_F(FPSCounterPanelTest, LabelShowsTheRoundedRateOfEachFrame) {
  // The smooth cases go by responsiveness and change the label at each frame; the others go by
  // interval and hold the label until enough time has gathered.
  struct Case {
    const char* name;
    bool smooth;
    float interval;
    float responsiveness;
    float timeScale;
    std::vector<double> frames;
    std::vector<std::string> labels;  // after each frame
  };
  // With responsiveness 0.2 the rate moves a fifth of the way to 60 each frame: 12, then 12 + 0.2
  // x 48 = 21.6, then 29.28. In the interval case four frames of 0.125 s fill the 0.5 s, and 4 /
  // 0.5 gives 8; the fifth frame starts a new interval and leaves the 8 standing. One frame of 0.7
  // s gives 1 / 0.7 = 1.43, shown as 1.
  const std::vector<Case> cases = {
      {"defaults rising towards 60",
       true,
       0.3f,
       0.2f,
       1.0f,
       {1 / 60.0, 1 / 60.0, 1 / 60.0},
       {"12 fps", "22 fps", "29 fps"}},
      // 2, 3, 3.5, 3.75: the half goes to the even 4.
      {"halves to even, upwards",
       true,
       0.3f,
       0.5f,
       1.0f,
       {0.25, 0.25, 0.25, 0.25},
       {"2 fps", "3 fps", "4 fps", "4 fps"}},
      // 1, then 64 + 0.5: the half goes to the even 64.
      {"halves to even, downwards", true, 0.3f, 0.5f, 1.0f, {0.5, 1 / 128.0}, {"1 fps", "64 fps"}},
      {"interval rate",
       false,
       0.5f,
       0.2f,
       1.0f,
       {0.125, 0.125, 0.125, 0.125, 0.125},
       {"0 fps", "0 fps", "0 fps", "8 fps", "8 fps"}},
      {"a frame longer than the interval", false, 0.3f, 0.2f, 1.0f, {0.7}, {"1 fps"}},
      // Scaled time: a 0.25 s frame at double speed counts as 0.5 s.
      {"scaled time", true, 0.3f, 1.0f, 2.0f, {0.25, 0.125}, {"2 fps", "4 fps"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Testing::TestScene scene;
    FPSCounterPanel& panel = MakePanel(scene);
    panel.SetUseContinuousSmoothMode(c.smooth);
    panel.SetUpdateIntervalInSeconds(c.interval);
    panel.SetSmoothedFpsResponsiveness01(c.responsiveness);
    Engine::Time::SetTimeScale(c.timeScale);
    // Frames and labels are read by the same index, so a case needs a label for each of its
    // frames.
    for (std::size_t i = 0; i < c.frames.size(); ++i) {
      Frame(scene, c.frames[i]);
      EXPECT_EQ(label_->GetText(), c.labels[i]) << "frame " << i + 1;
    }
  }
}

TEST_F(FPSCounterPanelTest, PausedFramesAreNotMeasured) {
  Testing::TestScene scene;
  FPSCounterPanel& panel = MakePanel(scene);
  panel.SetSmoothedFpsResponsiveness01(0.5f);
  Frame(scene, 0.25);
  Frame(scene, 0.25);
  EXPECT_EQ(label_->GetText(), "3 fps");

  // At scale 0 the frames still tick but take no scaled time. They must neither change the rate
  // nor raise the frame count, which stays at the two frames before the pause.
  Engine::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 3; ++i) Frame(scene, 0.25);
  EXPECT_EQ(label_->GetText(), "3 fps");
  EXPECT_EQ(panel.Counter()->TotalFrameCountSinceStart(), 2);

  // After the pause the rate carries on from where it was, not from infinity.
  Engine::Time::SetTimeScale(1.0f);
  // The rate stood at 3, so one more frame at 4 fps gives 3.5, which rounds to the even 4.
  Frame(scene, 0.25);
  EXPECT_EQ(label_->GetText(), "4 fps");
}

TEST_F(FPSCounterPanelTest, CounterIsMadeOnTheFirstFrameAndFedOnlyWhileShown) {
  Testing::TestScene scene;
  FPSCounterPanel& panel = MakePanel(scene);
  // Overrides what MakePanel chose, which still works because no frame has run yet.
  panel.SetStartsHidden(true);
  EXPECT_EQ(panel.Counter(), nullptr);
  scene.Step(3);
  ASSERT_NE(panel.Counter(), nullptr);
  EXPECT_EQ(panel.Counter()->TotalFrameCountSinceStart(), 0);
  EXPECT_EQ(label_->GetText(), "");

  // The three hidden frames left the count at 0 and the label empty, so smoothing starts from zero
  // here and not from an earlier rate.
  panel.Show();
  scene.Step(2);
  EXPECT_EQ(panel.Counter()->TotalFrameCountSinceStart(), 2);
  EXPECT_EQ(label_->GetText(), "11 fps");  // 0.2 x 30, then 0.2 x 30 + 0.8 x 6
}

class FPSCounterStandaloneTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::Screen::SetSize(1080, 1920); }
  void TearDown() override { Engine::Screen::Reset(); }
};

TEST_F(FPSCounterStandaloneTest, BuildsATopLeftLabelOnAnOverlayCanvas) {
  Testing::TestScene scene;
  Engine::SceneObject& object = scene.Create("FPS");
  auto& counter = object.AddComponent<FPSCounterStandalone>();
  EXPECT_EQ(counter.FpsText(), nullptr);

  // A frame that takes no time has no rate to show yet.
  scene.Scene().Tick();
  // The canvas and its label are looked up only after the tick, because the component builds them
  // on its first frame; before that FpsText is null.
  Engine::Canvas* canvas = object.GetComponent<Engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_TRUE(canvas->IsRootCanvas());
  EXPECT_EQ(canvas->SortingOrder(), FPSCounterStandalone::OverlaySortingOrder);

  Engine::SceneObject* child = object.FindChild("Text");
  ASSERT_NE(child, nullptr);
  auto* rect = child->GetComponent<Engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->AnchorMin(), Engine::Vector2(0.0f, 1.0f));
  EXPECT_EQ(rect->AnchorMax(), Engine::Vector2(0.0f, 1.0f));
  EXPECT_EQ(rect->Pivot(), Engine::Vector2(0.0f, 1.0f));
  // Anchors and pivot all sit at the top left corner, so this offset means 20 to the right and 60
  // down from it.
  EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(20.0f, -60.0f));
  Engine::Text* text = child->GetComponent<Engine::Text>();
  ASSERT_EQ(text, counter.FpsText());
  EXPECT_EQ(text->FontSize(), 60.0f);
  EXPECT_EQ(text->Font(), Engine::TextSettings::DefaultFont);
  EXPECT_EQ(text->GetColor(), Engine::Color::White);
  EXPECT_EQ(text->GetText(), "-1 FPS");

  // The first measured frame replaces the placeholder in the same label; the child count below
  // shows that no second label was built.
  Frame(scene, 1.0 / 30.0);
  EXPECT_EQ(text->GetText(), "30 fps");
  EXPECT_EQ(object.ChildCount(), 1);
}

// Only unscaled time counts here: a frame of 0.0625 s reads 16 fps at time scale 0 and at 3 alike.
TEST_F(FPSCounterStandaloneTest, ShowsTheRoundedRealTimeRateOfEachFrame) {
  struct Case {
    double seconds;
    float timeScale;
    const char* label;
  };
  const std::vector<Case> cases = {
      {1 / 30.0, 1.0f, "30 fps"}, {1 / 60.0, 1.0f, "60 fps"},
      {0.125, 1.0f, "8 fps"},     {2.0, 1.0f, "0 fps"},  // 0.5 goes to the even 0
      {0.4, 1.0f, "2 fps"},                              // 2.5 goes to the even 2
      {2 / 3.0, 1.0f, "2 fps"},                          // 1.5 goes to the even 2
      {0.0625, 0.0f, "16 fps"},                          // paused game time does not slow the real frame rate
      {0.0625, 3.0f, "16 fps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    Testing::TestScene scene;
    auto& counter = scene.Create("FPS").AddComponent<FPSCounterStandalone>();
    Engine::Time::SetTimeScale(c.timeScale);
    Frame(scene, c.seconds);
    ASSERT_NE(counter.FpsText(), nullptr);
    EXPECT_EQ(counter.FpsText()->GetText(), c.label);
    // The stored rate stays unrounded: a frame of 2 s keeps 0.5 here while its label says 0.
    EXPECT_FLOAT_EQ(counter.FpsToDisplay(), 1.0f / static_cast<float>(c.seconds));
  }
}

}  // namespace
}  // namespace Common::Scripts::UI::Utils
