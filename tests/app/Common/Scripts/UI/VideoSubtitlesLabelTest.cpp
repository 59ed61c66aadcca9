/*
 * Tests the label that shows a video player's subtitles and the padded box drawn behind them. The
 * fixture builds one scene with the label, its box and a player, and the tests drive it in three
 * ways: by calling the label directly, by raising player events by hand, and by playing a written
 * clip with a subtitle file. Text passes through PrepareText, which cuts it and then rewrites its
 * markup, and the box has to appear and vanish with the text. Tests that write text by hand and
 * then step take the label's first frame beforehand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/VideoSubtitlesLabel.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PaintSurface.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScenePainter.h"
#include "engine/ui/Text.h"
#include "platform/player/MediaPlayer.h"
#include "tests/platform/player/PlayerRig.h"
#include "tests/support/TestScene.h"

namespace Vantori::Common::UI {
namespace {

using Platform::MediaPlayer;
using Platform::MediaPlayerErrorCode;
using Platform::MediaPlayerEventType;

// Builds texts longer than the label's limit. The piece may be a multi-byte character, so the byte
// length is not the repeat count, and a count of zero gives an empty string.
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// A canvas at the reference size (one unit is one pixel) with a subtitle label along the bottom, its
// background box behind it, and a video player beside them.
class VideoSubtitlesLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen matches the canvas reference size, so the world corners and the painted pixels in
    // the tests use the same units.
    Engine::Screen::SetSize(1080, 1920);
    Engine::SceneObject& canvas = scene_.Create("Canvas");
    canvas.AddComponent<Engine::RectTransform>();
    canvas.AddComponent<Engine::Canvas>();
    background_ = &Element(canvas, "Subtitle Background").AddComponent<Engine::Image>();
    Engine::SceneObject& labelObject = Element(canvas, "Subtitles");
    text_ = &labelObject.AddComponent<Engine::Text>();
    label_ = &labelObject.AddComponent<VideoSubtitlesLabel>();
    // The label is handed its text and box explicitly; both must be set before the first frame is
    // stepped.
    label_->SetText(text_);
    label_->SetBackgroundImage(background_);
    player_ = &scene_.Create("Video Player").AddComponent<MediaPlayer>();
    // The playback tests compare what is shown frame by frame, so the player is told to wait for
    // its decoder.
    player_->SetWaitForDecoder(true);
    player_->SetAudioOutputEnabled(false);
  }

  // The screen size and the resource root are static and outlive the fixture. Both are put back so
  // that a later test does not start with this test's size or with a root inside a folder that
  // only this test used.
  void TearDown() override {
    Engine::Screen::Reset();
    Engine::Resources::SetRoot({});
  }

  // Stretched along the bottom edge, the way the scene places subtitles, with its pivot off-centre.
  Engine::SceneObject& Element(Engine::SceneObject& parent, std::string name) {
    Engine::SceneObject& object = scene_.Create(std::move(name), &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    // The anchors span the full width, so the size delta is relative to it: 1080 - 120 = 960 units
    // wide and 85 high. The pivot point lies at 540 + 10 = 550, which puts the rectangle at 70 to
    // 1030 across and 240 to 325 up. The box and the label start out with the same rectangle.
    rect.SetAnchorMin({0.0f, 0.0f});
    rect.SetAnchorMax({1.0f, 0.0f});
    rect.SetPivot({0.5f, 0.0f});
    rect.SetSizeDelta({-120.0f, 85.0f});
    rect.SetAnchoredPosition({10.0f, 240.0f});
    return object;
  }

  // Sends the event through the player's own event object without any playback. Tests check the
  // label straight after this call, so its handler has to finish its work inside the call, not on
  // the next frame.
  void Raise(MediaPlayer& player, MediaPlayerEventType type) {
    player.Events().Raise(&player, type, MediaPlayerErrorCode::None);
  }

  // The pointers below refer to components that live in this scene's objects; the fixture does not
  // own them separately.
  Testing::TestScene scene_;
  Engine::Image* background_ = nullptr;
  Engine::Text* text_ = nullptr;
  VideoSubtitlesLabel* label_ = nullptr;
  MediaPlayer* player_ = nullptr;
};

// The limit is set on the label before the text is prepared; -1 stands for no limit.
struct PrepareCase {
  const char* name;
  int maxCharacters;
  std::string text;
  std::string expected;
};

// Cuts count UTF-16 units, as the label's text limit always has: a character outside the basic plane
// counts twice, and one the limit would split is left out whole rather than cut into invalid UTF-8.
TEST_F(VideoSubtitlesLabelTest, PrepareTextCutsThenTranslatesMarkup) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600, two units
  // The cut comes first, so tags use up the limit and a tag cut in half is no longer translated.
  // With a limit of 20, the 16 units of the opening font tag, the two letters and two units of the
  // closing tag remain: the opening tag is rewritten and the stump stays as it is. With a limit of
  // 3, "ab" takes two units and the emoji needs two more, so it is dropped; 200 emoji are 400
  // units, and 256 units hold 128 of them.
  const std::vector<PrepareCase> cases = {
      {"long text cut to the default", 256, Repeat("a", 300), Repeat("a", 256)},
      {"exactly the limit kept", 256, Repeat("a", 256), Repeat("a", 256)},
      {"no limit", -1, Repeat("a", 300), Repeat("a", 300)},
      {"zero shows nothing", 0, "Hello", ""},
      {"font colour becomes the label's colour", 256, "a <font color=\"#FF0000\">red</font> word",
       "a <color=\"#FF0000\">red</color> word"},
      {"every colour tag", 256, "<font color=red>a</font><font color=#0F0>b</font>",
       "<color=red>a</color><color=#0F0>b</color>"},
      {"underline removed", 256, "an <u>underlined</u> <u>word</u>", "an underlined word"},
      {"cut inside the opening tag", 8, "<font color=red>red</font>", "<font co"},
      {"cut inside the closing tag", 20, "<font color=red>ab</font>", "<color=red>ab</"},
      {"cut inside an underline tag", 4, "ab<u>c</u>", "ab<u"},
      {"accented letters are one unit", 2, "\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"},
      {"pair that fits", 4, "ab" + emoji + "cd", "ab" + emoji},
      {"pair split by the cut left out", 3, "ab" + emoji + "cd", "ab"},
      {"pair counts two units", 256, Repeat(emoji, 200), Repeat(emoji, 128)},
      {"a malformed byte counts as one unit", 2, std::string("\xFF") + "ab", std::string("\xFF") + "a"},
  };
  for (const PrepareCase& c : cases) {
    label_->SetMaxCharacters(c.maxCharacters);
    EXPECT_EQ(label_->PrepareText(c.text), c.expected) << c.name;
  }
}

TEST_F(VideoSubtitlesLabelTest, MaxCharactersStaysInItsRange) {
  // Each negative value reads back as -1, and values above 1024 read back as 1024. Zero is kept
  // apart from -1, because it shows nothing whereas -1 lifts the limit.
  const std::vector<std::pair<int, int>> cases = {{-1, -1}, {-7, -1}, {0, 0}, {1024, 1024}, {5000, 1024}};
  for (const auto& [set, read] : cases) {
    label_->SetMaxCharacters(set);
    EXPECT_EQ(label_->MaxCharacters(), read) << set;
  }
}

// The translated markup is what the label draws: the coloured word comes out red rather than as
// white tag text, and underline tags leave plain text.
TEST_F(VideoSubtitlesLabelTest, TranslatedMarkupIsDrawnAsColour) {
  const Engine::RichText parsed =
      Engine::RichText::Parse(label_->PrepareText("a <font color=\"#FF0000\">red</font> <u>word</u>"), {});
  EXPECT_EQ(parsed.PlainText(), "a red word");
  // The plain text would read the same if the underline tags had reached the parser and become a
  // style, so every run's style is checked as well.
  for (const Engine::RichTextRun& run : parsed.Runs()) EXPECT_FALSE(run.style.underline) << run.text;

  // The label lets go of the box before it is disabled, so the label cannot switch it on again and
  // its pixels cannot enter the counts below.
  label_->SetBackgroundImage(nullptr);
  background_->SetEnabled(false);
  text_->SetFontSize(60.0f);
  text_->SetText(label_->PrepareText("<font color=\"#FF0000\">WWW</font>"));
  Engine::ScenePainter painter;
  Engine::PaintSurface frame(1080, 1920);
  painter.Paint(scene_.Scene(), frame);
  int red = 0;
  int white = 0;
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < frame.Width(); ++x) {
      const Engine::Color c = frame.PixelAt(x, y);
      // Only nearly pure colours count. A blended edge pixel, such as half-strength red, falls
      // into neither group, so a white count of zero means that no tag letters were drawn.
      if (c.r > 0.8f && c.g < 0.2f && c.b < 0.2f) ++red;
      if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++white;
    }
  }
  EXPECT_GT(red, 100);
  EXPECT_EQ(white, 0);
}

// The paddings may be negative. When the box is expected to be hidden, only its enabled state is
// checked, not its position.
struct BoxCase {
  const char* name;
  std::string text;
  int horizontal;
  int vertical;
  bool shown;
};

// The box is the label's rectangle grown by the padding on every side, wherever the label sits.
TEST_F(VideoSubtitlesLabelTest, BackgroundBoxFollowsLabelRectangle) {
  const std::vector<BoxCase> cases = {
      {"default padding", "Hello", 32, 16, true},
      {"no padding", "Hello", 0, 0, true},
      {"negative padding shrinks", "Hello", -10, 4, true},
      {"hidden without text", "", 32, 16, false},
  };
  // The label takes its first frame before any text is set, so nothing it does on starting can
  // disturb the first case.
  scene_.Step();
  for (const BoxCase& c : cases) {
    label_->SetBackgroundHorizontalPadding(c.horizontal);
    label_->SetBackgroundVerticalPadding(c.vertical);
    text_->SetText(c.text);
    // The box is compared only after a frame has run with the new text and paddings.
    scene_.Step();
    EXPECT_EQ(background_->Enabled(), c.shown) << c.name;
    if (!c.shown) continue;
    // Corner 0 is the lower left and corner 2 the upper right. With the default padding of 32 and
    // 16, a label from (70, 240) to (1030, 325) needs a box from (38, 224) to (1062, 341); with
    // -10 and 4 the box runs from (80, 236) to (1020, 329), narrower but taller than the label.
    const auto label = text_->GetRectTransform()->GetWorldCorners();
    const auto box = background_->GetRectTransform()->GetWorldCorners();
    const float h = static_cast<float>(c.horizontal);
    const float v = static_cast<float>(c.vertical);
    EXPECT_FLOAT_EQ(box[0].x, label[0].x - h) << c.name;
    EXPECT_FLOAT_EQ(box[0].y, label[0].y - v) << c.name;
    EXPECT_FLOAT_EQ(box[2].x, label[2].x + h) << c.name;
    EXPECT_FLOAT_EQ(box[2].y, label[2].y + v) << c.name;
  }
}

TEST_F(VideoSubtitlesLabelTest, WorksWithoutBackgroundImage) {
  label_->SetBackgroundImage(nullptr);
  label_->SetPlayer(player_);
  scene_.Step();
  text_->SetText("Hello");
  // The event must clear the text even though there is no box to hide.
  Raise(*player_, MediaPlayerEventType::Started);
  scene_.Step();
  EXPECT_EQ(text_->GetText(), "");
  EXPECT_TRUE(background_->Enabled());  // not the label's any more: left alone
}

TEST_F(VideoSubtitlesLabelTest, StartedAndClosingClearOtherEventsAreIgnored) {
  label_->SetPlayer(player_);
  scene_.Step();
  const std::vector<std::pair<MediaPlayerEventType, bool>> cases = {
      {MediaPlayerEventType::Started, true},
      {MediaPlayerEventType::Closing, true},
      {MediaPlayerEventType::FirstFrameReady, false},
      {MediaPlayerEventType::FinishedPlaying, false},
      {MediaPlayerEventType::Error, false},
      {MediaPlayerEventType::ResolutionChanged, false},
      {MediaPlayerEventType::PropertiesChanged, false},
  };
  for (const auto& [type, clears] : cases) {
    text_->SetText("Subtitle");
    // Each case writes the text afresh and steps a frame so that the box is on again. The
    // assertion below makes sure of it; otherwise the check for a hidden box could pass without
    // the event having done anything.
    scene_.Step();
    ASSERT_TRUE(background_->Enabled());
    Raise(*player_, type);
    EXPECT_EQ(text_->GetText(), clears ? "" : "Subtitle") << Platform::EnumName(type);
    // No frame is stepped after the event, so a clearing event must hide the box at once, together
    // with the text.
    EXPECT_EQ(background_->Enabled(), !clears) << Platform::EnumName(type);
  }
}

TEST_F(VideoSubtitlesLabelTest, ChangeMediaPlayerMovesTheSubscription) {
  MediaPlayer& other = scene_.Create("Other Player").AddComponent<MediaPlayer>();
  // Subscriptions are compared with these starting counts, so listeners that a player already has
  // do not matter.
  const int first = player_->Events().Count();
  const int second = other.Events().Count();

  // Set before the first frame, which subscribes again: still one subscription.
  label_->SetPlayer(player_);
  scene_.Step();
  EXPECT_EQ(label_->Player(), player_);
  EXPECT_EQ(player_->Events().Count(), first + 1);

  text_->SetText("Subtitle");
  // The change itself clears the text and hides the box, so a line from the old player does not
  // linger until the new one has something to show.
  label_->ChangeMediaPlayer(&other);
  EXPECT_EQ(text_->GetText(), "");
  EXPECT_FALSE(background_->Enabled());
  EXPECT_EQ(label_->Player(), &other);
  EXPECT_EQ(player_->Events().Count(), first);
  EXPECT_EQ(other.Events().Count(), second + 1);

  // The old player's events no longer reach the label.
  text_->SetText("Subtitle");
  Raise(*player_, MediaPlayerEventType::Started);
  EXPECT_EQ(text_->GetText(), "Subtitle");
  Raise(other, MediaPlayerEventType::Started);
  EXPECT_EQ(text_->GetText(), "");

  // Null is a valid player: the label leaves the old one and subscribes to none.
  label_->ChangeMediaPlayer(nullptr);
  EXPECT_EQ(label_->Player(), nullptr);
  EXPECT_EQ(other.Events().Count(), second);

  label_->SetPlayer(&other);
  // Destroying the label must end its subscription, or the player would go on calling a component
  // that no longer exists. The pointer label_ is invalid from here on, so this has to stay the
  // last step that involves it.
  scene_.Scene().DestroyImmediate(*label_);
  EXPECT_EQ(other.Events().Count(), second);
}

TEST_F(VideoSubtitlesLabelTest, EnableAndDisableClearTheText) {
  label_->SetPlayer(player_);
  scene_.Step();
  // The label starts out enabled, so going to false first makes both calls a real change. The
  // second round also shows that text written while the label was disabled is gone once it is
  // enabled.
  for (const bool enabled : {false, true}) {
    text_->SetText("Subtitle");
    scene_.Step();
    label_->SetEnabled(enabled);
    EXPECT_EQ(text_->GetText(), "") << enabled;
    EXPECT_FALSE(background_->Enabled()) << enabled;
  }
}

// A real playback with subtitles: the label shows each cue prepared, nothing (and no box) between
// cues and after the last, and a long cue cut to the limit.
TEST_F(VideoSubtitlesLabelTest, FollowsThePlayersSubtitles) {
  Platform::TestFolder folder("subtitle-label");
  const std::filesystem::path video = Platform::WriteNumberedTake(folder.Path() / "Video", "Clip", 90);
  ASSERT_FALSE(video.empty());
  // The stream is a temporary that closes at the end of the statement, so the whole subtitle file
  // is on disk before the player is asked for it.
  std::ofstream(folder.Path() / "Clip_en.srt") << "1\n00:00:00,500 --> 00:00:01,000\n"
                                                  "A <font color=\"#FF0000\">red</font> <u>word</u>\n\n"
                                                  "2\n00:00:01,500 --> 00:00:02,500\n"
                                               << Repeat("x", 300) << "\n";
  // The root has to be set before EnableSubtitles, which is given only the file name.
  Engine::Resources::SetRoot(folder.Path());
  label_->SetPlayer(player_);
  ASSERT_TRUE(player_->OpenMedia(video.string(), false));
  ASSERT_TRUE(player_->EnableSubtitles("Clip_en.srt"));
  player_->Play();

  std::vector<std::string> shown;
  // The steps must reach past the end of the second cue at 2.5 s, because the expected list ends
  // with an empty text.
  for (int frame = 0; frame < 100; ++frame) {
    scene_.Step();
    EXPECT_EQ(background_->Enabled(), !text_->GetText().empty()) << "frame " << frame;
    // Only changes are recorded, so the list does not depend on how many frames a cue lasts. A
    // flicker within a cue would add entries and fail the comparison.
    if (shown.empty() || shown.back() != text_->GetText()) shown.push_back(text_->GetText());
  }
  const std::vector<std::string> expected = {"", "A <color=\"#FF0000\">red</color> word", "",
                                             Repeat("x", 256), ""};
  EXPECT_EQ(shown, expected);
}

// A cue due from the very start is shown once playback starts, however the start comes about: the
// start clears the label, so the text due must reach it after that.
TEST_F(VideoSubtitlesLabelTest, ACueDueAtTheStartIsShownOncePlaying) {
  Platform::TestFolder folder("subtitle-label-start");
  const std::filesystem::path video = Platform::WriteNumberedTake(folder.Path(), "Clip", 30);
  ASSERT_FALSE(video.empty());
  // The cue starts at zero and lasts 0.9 s, so it is already due when playback begins.
  std::ofstream(folder.Path() / "Clip_en.srt") << "1\n00:00:00,000 --> 00:00:00,900\nFirst words\n";
  Engine::Resources::SetRoot(folder.Path());
  label_->SetPlayer(player_);
  struct Case {
    const char* how;
    bool autoPlay;
    bool showFirstFrameBeforePlay;
  };
  // The same player and label serve all three cases, so the second and third openings replace a
  // clip that was still playing.
  for (const Case c : {Case{"opened playing", true, false}, Case{"played after the first frame", false, true},
                       Case{"played before the first frame", false, false}}) {
    SCOPED_TRACE(c.how);
    ASSERT_TRUE(player_->OpenMedia(video.string(), c.autoPlay));
    ASSERT_TRUE(player_->EnableSubtitles("Clip_en.srt"));
    if (c.showFirstFrameBeforePlay) scene_.Step();
    // Play is also called when the clip was opened playing, so a repeated start must not lose the
    // cue.
    player_->Play();
    scene_.Step(3);
    EXPECT_TRUE(player_->IsPlaying());
    EXPECT_EQ(text_->GetText(), "First words");
    EXPECT_TRUE(background_->Enabled());
  }
}

}  // namespace
}  // namespace Vantori::Common::UI
