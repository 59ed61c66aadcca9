#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/localization/Localization.h"
#include "platform/player/MediaPlayer.h"
#include "tests/platform/player/PlayerRig.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common::UI {
namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;
using Platform::Localization;
using Platform::MediaPlayer;
using Platform::MediaPlayerErrorCode;
using Platform::MediaPlayerEventType;

constexpr const char* kEnabledLog = "Subtitle Enable, success?: ";

// An asset folder with a one-second video in a subfolder (Video/Intro.mp4) and German subtitles for it
// at the top, a panel that starts hidden with its subtitle label, and the player outside the panel, as
// the scene has them.
class TutorialPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Screen::SetSize(1080, 1920);
    Engine::Preferences::SetDirectory(folder_.Path() / "preferences");
    const fs::path take = Platform::WriteNumberedTake(folder_.Path() / "takes", "Take", 30);
    ASSERT_FALSE(take.empty());
    fs::create_directories(Assets() / "Video");
    fs::copy_file(take, Assets() / "Video" / "Intro.mp4");
    std::ofstream(Assets() / "Intro_de.srt") << "1\n00:00:00,100 --> 00:00:00,900\nHallo\n";
    // French only beside the video: not where the panel looks.
    std::ofstream(Assets() / "Video" / "Intro_fr.srt") << "1\n00:00:00,100 --> 00:00:00,900\nSalut\n";
    Engine::Resources::SetRoot(Assets());
    fs::create_directories(folder_.Path() / "tables");
    // German's code is upper case here: the panel lower-cases it.
    for (const char* code : {"en", "DE", "fr"}) {
      std::ofstream(folder_.Path() / "tables" / (std::string(code) + ".json"))
          << R"({ "language": ")" << code << R"(", "code": ")" << code << R"(", "terms": {} })";
    }
    Localization::Reset();
    Localization::Load(folder_.Path() / "tables");

    Engine::SceneObject& canvas = scene_.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    panelObject_ = &scene_.Create("Tutorial Panel", &canvas);
    panelObject_->AddComponent<Engine::RectTransform>();
    panel_ = &panelObject_->AddComponent<TutorialPanel>();
    Engine::SceneObject& labelObject = scene_.Create("Subtitles", panelObject_);
    auto& rect = labelObject.AddComponent<Engine::RectTransform>();
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 0.0f});
    rect.SetSizeDelta({-80.0f, 40.0f});
    label_ = &labelObject.AddComponent<Engine::Text>();
    panel_->SetSubtitleLabel(label_);
    player_ = &scene_.Create("Video Player").AddComponent<MediaPlayer>();
    player_->SetWaitForDecoder(true);
    player_->SetAudioOutputEnabled(false);
    panel_->SetMediaPlayer(player_);
    ASSERT_TRUE(player_->OpenMedia((Assets() / "Video" / "Intro.mp4").string(), false));
    scene_.Step();
    ASSERT_FALSE(panelObject_->ActiveSelf());
  }

  void TearDown() override {
    Localization::Reset();
    Engine::Resources::SetRoot({});
    Engine::Screen::Reset();
  }

  fs::path Assets() const { return folder_.Path() / "assets"; }

  std::vector<std::string> SubtitleLines() {
    std::vector<std::string> lines;
    for (const std::string& line : scene_.Log().Lines(LogLevel::Info)) {
      if (line.starts_with(kEnabledLog)) lines.push_back(line);
    }
    return lines;
  }

  // Steps until the panel's object is inactive, as the first start waits for it; false when it never is.
  bool StepUntilClosed(int frames) {
    for (int i = 0; i < frames && panelObject_->ActiveSelf(); ++i) scene_.Step();
    return !panelObject_->ActiveSelf();
  }

  Platform::TestFolder folder_{"tutorial-panel"};
  Testing::TestScene scene_;
  Engine::SceneObject* panelObject_ = nullptr;
  TutorialPanel* panel_ = nullptr;
  Engine::Text* label_ = nullptr;
  MediaPlayer* player_ = nullptr;
};

TEST(TutorialPanelFileNameTest, NamedAfterTheVideoAndTheLowerCasedLanguage) {
  struct Case {
    const char* mediaPath;
    const char* code;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"Tutorial.mp4", "EN", "Tutorial_en.srt"},
      {"/opt/solvey/assets/Video/Intro.mp4", "DE", "Intro_de.srt"},
      {"Video/Intro.final.mp4", "fr", "Intro.final_fr.srt"},
      {"Intro", "Es", "Intro_es.srt"},
      {"Tutorial.mp4", "", "Tutorial_.srt"},
  };
  for (const Case& c : cases) EXPECT_EQ(TutorialPanel::SubtitleFileName(c.mediaPath, c.code), c.expected);
}

// The subtitles are looked for at the top of the asset folder, whatever folder holds the video; the
// panel logs only the player's answer.
TEST_F(TutorialPanelTest, LoadsSubtitlesOfTheCurrentLanguageFromTheTopFolder) {
  const std::vector<std::pair<const char*, const char*>> cases = {{"DE", "True"}, {"fr", "False"}};
  for (const auto& [language, answer] : cases) {
    scene_.Log().Clear();
    ASSERT_TRUE(Localization::SetCurrentLanguage(language));
    panel_->PlayTurorial();
    EXPECT_EQ(SubtitleLines(), std::vector<std::string>{kEnabledLog + std::string(answer)}) << language;
    panel_->OnBackButtonClick();
  }
}

TEST_F(TutorialPanelTest, PlayRewindsSubscribesPlaysThenShows) {
  player_->SeekToFrame(20);
  scene_.Step();
  ASSERT_EQ(player_->CurrentFrame(), 20);
  const int subscribers = player_->Events().Count();
  struct AtShow {
    bool playing;
    int frame;
    int subscribers;
    std::size_t subtitleLines;
  };
  std::vector<AtShow> atShow;
  panel_->OnShow().Add([&] {
    atShow.push_back(
        {player_->IsPlaying(), player_->CurrentFrame(), player_->Events().Count(), SubtitleLines().size()});
  });

  panel_->PlayTurorial();
  ASSERT_EQ(atShow.size(), 1u);
  EXPECT_TRUE(atShow[0].playing);
  EXPECT_EQ(atShow[0].frame, 0);
  EXPECT_EQ(atShow[0].subscribers, subscribers + 1);
  EXPECT_EQ(atShow[0].subtitleLines, 0u);  // the subtitles come after the show
  EXPECT_EQ(SubtitleLines().size(), 1u);
  EXPECT_TRUE(panel_->IsShown());
  EXPECT_TRUE(panelObject_->ActiveSelf());

  std::vector<MediaPlayerEventType> events;
  player_->Events().Add(
      [&](MediaPlayer*, MediaPlayerEventType type, MediaPlayerErrorCode) { events.push_back(type); });
  scene_.Step();
  EXPECT_NE(std::find(events.begin(), events.end(), MediaPlayerEventType::Started), events.end());
  EXPECT_LT(player_->CurrentTime(), 0.1);
}

// The natural end and the back button close the tutorial the same way: the player stopped at the
// start, the panel hidden and its object inactive (what the first start waits for), the subscription
// gone, so that plays and closes stay balanced.
TEST_F(TutorialPanelTest, EndAndBackBothStopHideAndUnsubscribe) {
  const int subscribers = player_->Events().Count();
  for (const bool back : {false, true, false}) {
    panel_->PlayTurorial();
    panel_->PlayTurorial();  // a second play while one runs keeps one subscription
    EXPECT_EQ(player_->Events().Count(), subscribers + 1);
    scene_.Step(5);
    ASSERT_TRUE(panelObject_->ActiveSelf());
    if (back) panel_->OnBackButtonClick();
    EXPECT_TRUE(StepUntilClosed(60)) << (back ? "back" : "end");
    EXPECT_TRUE(panel_->IsHidden());
    EXPECT_FALSE(player_->IsPlaying());
    EXPECT_EQ(player_->CurrentFrame(), 0);
    EXPECT_EQ(player_->Events().Count(), subscribers);
  }
}

// A video that breaks never reaches its end: the tutorial closes as if it had.
TEST_F(TutorialPanelTest, PlaybackErrorClosesTheTutorial) {
  const int subscribers = player_->Events().Count();
  panel_->PlayTurorial();
  player_->Events().Raise(player_, MediaPlayerEventType::Error, MediaPlayerErrorCode::DecodeError);
  EXPECT_FALSE(panelObject_->ActiveSelf());
  EXPECT_FALSE(player_->IsPlaying());
  EXPECT_EQ(player_->Events().Count(), subscribers);
  EXPECT_EQ(
      scene_.Log().Count("[TutorialPanel] The tutorial video failed (DecodeError); closing the tutorial"), 1);
}

// Without a video there is nothing to play and nothing would ever close the panel: it stays hidden.
TEST_F(TutorialPanelTest, NothingToPlayLeavesThePanelHidden) {
  for (const bool withPlayer : {false, true}) {
    scene_.Log().Clear();
    if (withPlayer) {
      player_->CloseMedia();
    } else {
      panel_->SetMediaPlayer(nullptr);
    }
    panel_->PlayTurorial();
    EXPECT_FALSE(panelObject_->ActiveSelf()) << withPlayer;
    EXPECT_TRUE(panel_->IsHidden()) << withPlayer;
    EXPECT_EQ(scene_.Log().Lines(LogLevel::Warning),
              std::vector<std::string>{
                  "[TutorialPanel] There is no tutorial video to play; the tutorial is skipped"})
        << withPlayer;
    panel_->SetMediaPlayer(player_);
  }
}

TEST_F(TutorialPanelTest, SubtitleLabelTakesTheHeightOfTheLineMode) {
  struct Case {
    TutorialPanel::LineMode mode;
    float twoLines;
    float threeLines;
    float height;
  };
  const std::vector<Case> cases = {
      {TutorialPanel::LineMode::TwoLines, 85.0f, 125.0f, 85.0f},
      {TutorialPanel::LineMode::ThreeLines, 85.0f, 125.0f, 125.0f},
      {TutorialPanel::LineMode::ThreeLines, 85.0f, 150.0f, 150.0f},
      {TutorialPanel::LineMode::TwoLines, 60.0f, 150.0f, 60.0f},
  };
  EXPECT_EQ(panel_->HeightTwoLines(), 85.0f);
  EXPECT_EQ(panel_->HeightThreeLines(), 125.0f);
  EXPECT_EQ(panel_->GetLineMode(), TutorialPanel::LineMode::TwoLines);
  Engine::RectTransform* rect = label_->GetRectTransform();
  const float width = rect->Size().x;
  for (const Case& c : cases) {
    panel_->SetHeightTwoLines(c.twoLines);
    panel_->SetHeightThreeLines(c.threeLines);
    panel_->SetLineMode(c.mode);
    panel_->ApplySubtitleLabelHeight();
    EXPECT_FLOAT_EQ(rect->Size().y, c.height);
    EXPECT_FLOAT_EQ(rect->Size().x, width);
  }
  // Nothing at run time changes it.
  panel_->PlayTurorial();
  scene_.Step(3);
  EXPECT_FLOAT_EQ(rect->Size().y, cases.back().height);
}

}  // namespace
}  // namespace Vantori::Common::UI
