#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "platform/player/MediaPlayer.h"
#include "tests/platform/player/PlayerRig.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

namespace fs = std::filesystem;
using Type = MediaPlayerEventType;
using Code = MediaPlayerErrorCode;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A finished take opens, as a path and as a file address; what is not a whole video is refused and
// leaves the player without media.
TEST(MediaPlayerTest, OpensAFinishedTakeAndRefusesWhatIsNotAVideo) {
  RecorderRig rig;
  const fs::path take = rig.Record(10);
  ASSERT_FALSE(take.empty());
  std::string bytes;
  {
    std::ifstream in(take, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  const fs::path folder = rig.folder.Path();
  WriteBytes(folder / "empty.mp4", "");
  WriteBytes(folder / "text.mp4", "not a video at all, only words");
  // The index is at the front: a cut through the pictures keeps nothing a decoder can show.
  WriteBytes(folder / "truncated.mp4", bytes.substr(0, 200));

  MediaPlayer& player = rig.scene.Create("Player").AddComponent<MediaPlayer>();
  EXPECT_TRUE(player.OpenMedia(take.string(), true));
  EXPECT_EQ(player.MediaPath(), take.string());
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_TRUE(player.OpenMedia("file://" + take.string(), false));
  EXPECT_FALSE(player.IsPlaying());

  for (const fs::path& bad : {folder / "missing.mp4", folder / "empty.mp4", folder / "text.mp4",
                              folder / "truncated.mp4", fs::path()}) {
    SCOPED_TRACE(bad.string());
    EXPECT_FALSE(player.OpenMedia(bad.string(), true));
    EXPECT_TRUE(player.MediaPath().empty());
    EXPECT_FALSE(player.IsPlaying());
  }
  EXPECT_EQ(rig.scene.Log().Lines(Engine::LogLevel::Warning).size(), 5u);
}

// Before the first frame the player knows the file's facts; the first update shows frame 0 and
// announces it, in this order, in a texture of the video's size whose rows run top first.
TEST(MediaPlayerTest, OpeningGivesTheVideosFactsAndTheFirstUpdateShowsFrameZero) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), false));
  EXPECT_EQ(rig.player->Width(), 160);
  EXPECT_EQ(rig.player->Height(), 120);
  EXPECT_NEAR(rig.player->Duration(), 3.0, 1e-3);
  EXPECT_EQ(rig.player->HighestFrame(), 89);
  EXPECT_EQ(rig.player->CurrentFrame(), 0);
  EXPECT_EQ(rig.player->GetTexture(), nullptr);
  EXPECT_TRUE(rig.events.empty()) << "events come from the update only";

  rig.scene.Step();
  EXPECT_EQ(rig.Types(),
            (std::vector<Type>{Type::ResolutionChanged, Type::PropertiesChanged, Type::FirstFrameReady}));
  ASSERT_NE(rig.player->GetTexture(), nullptr);
  EXPECT_EQ(rig.player->GetTexture()->Width(), 160);
  EXPECT_EQ(rig.player->GetTexture()->Height(), 120);
  EXPECT_EQ(rig.player->GetTexture(1), nullptr);
  EXPECT_EQ(rig.ShownNumber(), 0);
  // Unflipped: the texture's first row is the picture's top, where the noise is.
  EXPECT_FALSE(rig.player->RequiresVerticalFlip());
  EXPECT_GT(rig.RowVariation(2), 20.0);
  EXPECT_LT(rig.RowVariation(117), 20.0);
  EXPECT_EQ(rig.player->GetOrientation(), VideoOrientation::Landscape);

  // Paused, time does not move the picture.
  rig.scene.Step(5);
  EXPECT_EQ(rig.ShownNumber(), 0);
  EXPECT_FALSE(rig.player->IsPlaying());
  EXPECT_EQ(rig.events.size(), 3u);
  EXPECT_EQ(rig.player->LastError(), Code::None);
}

struct EngineRate {
  const char* name;
  double frameSeconds;
};

class MediaPlayerRateTest : public ::testing::TestWithParam<EngineRate> {};

// Each update shows the frame due at the engine's time: at 30 updates a second every frame once, at
// 60 each twice, at 20 every third frame skipped; the end is announced once, after the last frame
// had its time.
TEST_P(MediaPlayerRateTest, PlaysTheFrameDueAtEachUpdateAndFinishesOnce) {
  const double frameSeconds = GetParam().frameSeconds;
  PlayerRig rig(frameSeconds);
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  std::set<int> shown;
  for (int update = 0; update < 400; ++update) {
    SCOPED_TRACE(update);
    rig.scene.Step();
    const double position = update * frameSeconds;
    const int due = std::min(89, static_cast<int>(std::floor(position * 30.0 + 1e-6)));
    ASSERT_EQ(rig.ShownNumber(), due);
    ASSERT_EQ(rig.player->CurrentFrame(), due);
    shown.insert(due);
    // The end comes once the last frame has had its time.
    const bool over = position >= 3.0 - 1e-6;
    ASSERT_EQ(rig.Count(Type::FinishedPlaying), over ? 1 : 0);
    ASSERT_EQ(rig.player->IsPlaying(), !over);
    if (over) break;
  }
  EXPECT_NEAR(rig.player->CurrentTime(), 3.0, 1e-3);
  rig.scene.Step(10);
  EXPECT_EQ(rig.ShownNumber(), 89);
  EXPECT_EQ(rig.Count(Type::FinishedPlaying), 1);
  EXPECT_EQ(rig.Count(Type::Started), 1);
  EXPECT_EQ(rig.Count(Type::Error), 0);
  EXPECT_EQ(rig.player->SkippedFrames(), 90u - shown.size());
}

INSTANTIATE_TEST_SUITE_P(EngineRates, MediaPlayerRateTest,
                         ::testing::Values(EngineRate{"Thirty", 1.0 / 30.0}, EngineRate{"Sixty", 1.0 / 60.0},
                                           EngineRate{"Twenty", 1.0 / 20.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Playing after the end starts over from frame 0 as a new playback; pause holds the frame, and
// resuming goes on from it without announcing a start.
TEST(MediaPlayerTest, PauseHoldsTheFrameAndPlayingAfterTheEndStartsOver) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  rig.scene.Step(11);
  EXPECT_EQ(rig.ShownNumber(), 10);
  rig.player->Pause();
  rig.scene.Step(5);
  EXPECT_EQ(rig.ShownNumber(), 10);
  EXPECT_NEAR(rig.player->CurrentTime(), 10.0 / 30.0, 1e-6);
  rig.player->Play();
  rig.scene.Step(3);
  EXPECT_EQ(rig.ShownNumber(), 13);
  EXPECT_EQ(rig.Count(Type::Started), 1);

  for (int i = 0; i < 200 && rig.Count(Type::FinishedPlaying) == 0; ++i) rig.scene.Step();
  ASSERT_EQ(rig.Count(Type::FinishedPlaying), 1);
  rig.player->Play();
  EXPECT_TRUE(rig.player->IsPlaying());
  rig.scene.Step();
  EXPECT_EQ(rig.ShownNumber(), 0);
  EXPECT_EQ(rig.Count(Type::Started), 2);
  rig.scene.Step(2);
  EXPECT_EQ(rig.ShownNumber(), 2);
}

// Rewind goes to frame 0 paused and is no new playback; Stop ends the playback, so the next play
// announces a start.
TEST(MediaPlayerTest, RewindAndStopGoBackToFrameZeroPaused) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  rig.scene.Step(20);
  rig.player->Rewind();
  EXPECT_FALSE(rig.player->IsPlaying());
  EXPECT_EQ(rig.player->CurrentFrame(), 0);
  rig.scene.Step(3);
  EXPECT_EQ(rig.ShownNumber(), 0);
  rig.player->Play();
  rig.scene.Step(4);
  EXPECT_EQ(rig.ShownNumber(), 4);
  EXPECT_EQ(rig.Count(Type::Started), 1);

  rig.player->Stop();
  EXPECT_FALSE(rig.player->IsPlaying());
  rig.scene.Step(2);
  EXPECT_EQ(rig.ShownNumber(), 0);
  rig.player->Play();
  rig.scene.Step();
  EXPECT_EQ(rig.Count(Type::Started), 2);
  EXPECT_EQ(rig.ShownNumber(), 1);
  EXPECT_EQ(rig.Count(Type::FirstFrameReady), 1) << "the first frame is announced once per open";
}

// A seek shows exactly the frame asked for, whether it is a key frame, just before or after one, the
// last, or out of range (clamped), in any order; the frame index is the sought one at once.
TEST(MediaPlayerTest, SeekShowsExactlyTheFrameAskedFor) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), false));
  rig.scene.Step();
  struct Case {
    int asked;
    int shown;
  };
  for (const Case c : {Case{37, 37}, Case{0, 0}, Case{89, 89}, Case{29, 29}, Case{30, 30}, Case{31, 31},
                       Case{60, 60}, Case{5, 5}, Case{1000, 89}, Case{-5, 0}, Case{59, 59}}) {
    SCOPED_TRACE(c.asked);
    rig.player->SeekToFrame(c.asked);
    EXPECT_EQ(rig.player->CurrentFrame(), c.shown);
    rig.scene.Step();
    EXPECT_EQ(rig.ShownNumber(), c.shown);
    EXPECT_EQ(rig.player->CurrentFrame(), c.shown);
    EXPECT_NEAR(rig.player->CurrentTime(), c.shown / 30.0, 1e-6);
    EXPECT_FALSE(rig.player->IsPlaying());
  }
  // Seeking while playing goes on playing from the frame sought.
  rig.player->Play();
  rig.scene.Step(2);
  rig.player->SeekToFrame(45);
  rig.scene.Step();
  EXPECT_EQ(rig.ShownNumber(), 45);
  rig.scene.Step(3);
  EXPECT_EQ(rig.ShownNumber(), 48);
  EXPECT_EQ(rig.Count(Type::FirstFrameReady), 1);
  EXPECT_EQ(rig.Count(Type::FinishedPlaying), 0);
}

// A take in a folder whose name needs escaping opens by path and by file address, also with the host
// named; addresses of other machines or of other kinds are not fetched.
TEST(MediaPlayerTest, OpensLocalFileAddressesOnly) {
  PlayerRig rig;
  const fs::path take = WriteNumberedTake(rig.folder.Path() / "my takes", "Solvey_%1", 20);
  ASSERT_FALSE(take.empty());
  const std::string escaped = (rig.folder.Path() / "my%20takes" / "Solvey_%251.mp4").string();
  struct Case {
    std::string address;
    bool opens;
  };
  for (const Case& c :
       {Case{take.string(), true}, Case{"file://" + escaped, true}, Case{"file://localhost" + escaped, true},
        Case{"file://elsewhere" + escaped, false}, Case{"file://" + take.string() + "%zz", false},
        Case{"http://localhost/take.mp4", false}, Case{"concat:" + take.string(), false}}) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(rig.player->OpenMedia(c.address, false), c.opens);
    EXPECT_EQ(rig.player->MediaPath(), c.opens ? take.string() : std::string());
    EXPECT_EQ(rig.player->LastError(), c.opens ? Code::None : Code::FileNotFound);
  }
}

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A second of silence as a WAV file: media, but without a picture.
std::string SoundOnlyWav() {
  const auto le = [](std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
  };
  const std::uint32_t data = 48'000 * 2;
  return "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(48'000, 4) +
         le(96'000, 4) + le(2, 2) + le(16, 2) + "data" + le(data, 4) + std::string(data, '\0');
}

// The take with every byte of its media data zeroed: the index is whole, no picture decodes.
std::string ZeroedPictures(std::string bytes) {
  const std::size_t mdat = bytes.find("mdat");
  if (mdat != std::string::npos)
    std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(mdat) + 4, bytes.end(), '\0');
  return bytes;
}

struct Broken {
  const char* name;
  std::string (*content)(const std::string& take);  // null: no file there
  Code code;
};

class MediaPlayerBrokenFileTest : public ::testing::TestWithParam<Broken> {};

// What cannot be played is refused at the open with its reason, once in the log; the player stays
// without media and raises nothing, however long the scene runs.
TEST_P(MediaPlayerBrokenFileTest, IsRefusedWithItsCode) {
  const Broken broken = GetParam();
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  const fs::path file = rig.folder.Path() / "broken.mp4";
  if (broken.content) WriteBytes(file, broken.content(Bytes(rig.Take())));

  EXPECT_FALSE(rig.player->OpenMedia(file.string(), true));
  EXPECT_EQ(rig.player->LastError(), broken.code);
  EXPECT_TRUE(rig.player->MediaPath().empty());
  EXPECT_FALSE(rig.player->IsPlaying());
  rig.scene.Step(10);
  EXPECT_TRUE(rig.events.empty());
  EXPECT_EQ(rig.player->GetTexture(), nullptr);
  const std::vector<std::string> warnings = rig.scene.Log().Lines(Engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("[MediaPlayer] Cannot open " + file.string() + " as a video (" +
                                  std::string(EnumName(broken.code)) + "): ",
                              0),
            0u)
      << warnings[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, MediaPlayerBrokenFileTest,
    ::testing::Values(
        Broken{"Missing", nullptr, Code::FileNotFound},
        Broken{"Empty", [](const std::string&) { return std::string(); }, Code::NotAMediaFile},
        Broken{"Text", [](const std::string&) { return std::string("not a video at all, only words\n"); },
               Code::NotAMediaFile},
        Broken{"CutInHalf", [](const std::string& take) { return take.substr(0, take.size() / 2); },
               Code::Truncated},
        Broken{"CutTo1KiB", [](const std::string& take) { return take.substr(0, 1024); }, Code::Truncated},
        Broken{"CutBeforeTheLastByte",
               [](const std::string& take) { return take.substr(0, take.size() - 1); }, Code::Truncated},
        Broken{"SoundOnly", [](const std::string&) { return SoundOnlyWav(); }, Code::NoVideoStream},
        Broken{"PicturesZeroed", [](const std::string& take) { return ZeroedPictures(take); },
               Code::DecodeError}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MediaPlayerTest, AFolderIsNotAMediaFile) {
  PlayerRig rig;
  fs::create_directories(rig.folder.Path() / "folder.mp4");
  EXPECT_FALSE(rig.player->OpenMedia((rig.folder.Path() / "folder.mp4").string(), true));
  EXPECT_EQ(rig.player->LastError(), Code::NotAMediaFile);
}

// A file cut short after it was opened plays what it still holds, in order, then raises the error
// once with its code and stops; the scene goes on, and so can the playback of what is left.
TEST(MediaPlayerTest, AFileCutShortWhilePlayingRaisesTruncatedAndStops) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  fs::resize_file(rig.Take(), fs::file_size(rig.Take()) / 2);
  std::vector<int> shown;
  for (int i = 0; i < 200 && rig.Count(Type::Error) == 0; ++i) {
    rig.scene.Step();
    if (shown.empty() || shown.back() != rig.ShownNumber()) shown.push_back(rig.ShownNumber());
  }
  ASSERT_EQ(rig.Count(Type::Error), 1);
  EXPECT_EQ(rig.events.back(), (PlayerRig::Noted{Type::Error, Code::Truncated}));
  EXPECT_EQ(rig.player->LastError(), Code::Truncated);
  EXPECT_FALSE(rig.player->IsPlaying());
  EXPECT_EQ(rig.Count(Type::FinishedPlaying), 0);
  ASSERT_GE(shown.size(), 10u);
  EXPECT_LT(shown.size(), 90u);
  for (std::size_t i = 0; i < shown.size(); ++i) ASSERT_EQ(shown[i], static_cast<int>(i));
  rig.scene.Step(10);
  EXPECT_EQ(rig.Count(Type::Error), 1);
  EXPECT_EQ(rig.scene.Log().Lines(Engine::LogLevel::Warning).size(), 1u);

  // What is left still plays, from wherever it is sought.
  rig.player->SeekToFrame(3);
  rig.player->Play();
  rig.scene.Step(3);
  EXPECT_EQ(rig.ShownNumber(), 5);
  EXPECT_TRUE(rig.player->IsPlaying());
}

// Opening another file closes the first (Closing, then the new file's first frame); closing raises
// Closing once and leaves no texture.
TEST(MediaPlayerTest, OpeningAnotherFileClosesTheFirst) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  const fs::path small = WriteNumberedTake(rig.folder.Path(), "Solvey_Small", 10, 64, 48);
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  rig.scene.Step(5);
  rig.events.clear();
  ASSERT_TRUE(rig.player->OpenMedia(small.string(), false));
  EXPECT_EQ(rig.player->HighestFrame(), 9);
  rig.scene.Step();
  EXPECT_EQ(rig.Types(), (std::vector<Type>{Type::Closing, Type::ResolutionChanged, Type::PropertiesChanged,
                                            Type::FirstFrameReady}));
  EXPECT_EQ(rig.player->Width(), 64);
  EXPECT_EQ(rig.ShownNumber(), 0);

  rig.events.clear();
  rig.player->CloseMedia();
  rig.player->CloseMedia();
  rig.scene.Step();
  EXPECT_EQ(rig.Types(), std::vector<Type>{Type::Closing});
  EXPECT_EQ(rig.player->GetTexture(), nullptr);
  EXPECT_TRUE(rig.player->MediaPath().empty());
  rig.player->Play();
  rig.player->SeekToFrame(3);
  rig.scene.Step();
  EXPECT_FALSE(rig.player->IsPlaying());
  EXPECT_EQ(rig.events.size(), 1u);
}

// A listener may steer the player from inside an event, as the review panel does on the first frame:
// the player follows at once and goes on playing from frame 0.
TEST(MediaPlayerTest, AListenerMayRewindAndPlayFromTheFirstFrameEvent) {
  PlayerRig rig;
  ASSERT_FALSE(rig.Take().empty());
  rig.player->Events().Add([&](MediaPlayer* player, MediaPlayerEventType type, MediaPlayerErrorCode) {
    if (type != Type::FirstFrameReady) return;
    player->Rewind();
    player->SeekToFrame(0);
    player->Play();
  });
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  rig.scene.Step();
  EXPECT_EQ(rig.ShownNumber(), 0);
  rig.scene.Step();
  EXPECT_EQ(rig.ShownNumber(), 0);
  rig.scene.Step(5);
  EXPECT_EQ(rig.ShownNumber(), 5);
  EXPECT_EQ(rig.Count(Type::Started), 1);
  EXPECT_TRUE(rig.player->IsPlaying());
}

// An asset folder of the test's own, put back afterwards.
class AssetRoot {
 public:
  explicit AssetRoot(fs::path root) : previous_(Engine::Resources::Root()) {
    fs::create_directories(root);
    Engine::Resources::SetRoot(std::move(root));
  }
  ~AssetRoot() { Engine::Resources::SetRoot(previous_); }

 private:
  fs::path previous_;
};

// The subtitle due follows playback, seeks included, with an event at each change of its text.
TEST(MediaPlayerTest, SubtitlesFollowPlaybackWithAnEventAtEachChange) {
  PlayerRig rig;
  const AssetRoot assets(rig.folder.Path() / "assets");
  WriteBytes(Engine::Resources::Root() / "Take_en.srt",
             "1\n00:00:00,500 --> 00:00:01,000\n<i>Hello</i>\n\n"
             "2\n00:00:01,000 --> 00:00:02,000\nsecond\nline\n\n"
             "3\n00:00:01,500 --> 00:00:02,500\noverlap\n");
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), false));
  ASSERT_TRUE(rig.player->EnableSubtitles("Take_en.srt"));
  std::vector<std::string> seen;
  rig.player->Events().Add([&](MediaPlayer* player, Type type, Code) {
    if (type == Type::SubtitleChange) seen.push_back(player->CurrentSubtitleText());
  });
  rig.player->Play();
  rig.scene.Step(80);
  const std::vector<std::string> expected = {"<i>Hello</i>", "second\nline", "second\nline\noverlap",
                                             "overlap", ""};
  EXPECT_EQ(seen, expected);
  seen.clear();
  rig.player->SeekToFrame(20);  // 0.667 s
  rig.scene.Step();
  EXPECT_EQ(seen, std::vector<std::string>{"<i>Hello</i>"});
  // Closing the media ends its subtitles.
  rig.player->CloseMedia();
  rig.scene.Step();
  EXPECT_EQ(seen.back(), "");
  EXPECT_TRUE(rig.player->CurrentSubtitleText().empty());
}

TEST(MediaPlayerTest, SubtitlesThatCannotBeReadAreRefusedAndTheVideoPlaysWithout) {
  PlayerRig rig;
  const AssetRoot assets(rig.folder.Path() / "assets");
  WriteBytes(Engine::Resources::Root() / "Good.srt", "1\n00:00:00,000 --> 00:00:05,000\nshown\n");
  WriteBytes(Engine::Resources::Root() / "Garbage.srt", std::string("\x01\x02 not subtitles"));
  EXPECT_FALSE(rig.player->EnableSubtitles("Good.srt")) << "no media is open";
  ASSERT_TRUE(rig.player->OpenMedia(rig.Take().string(), true));
  ASSERT_TRUE(rig.player->EnableSubtitles("Good.srt"));
  rig.scene.Step();
  EXPECT_EQ(rig.player->CurrentSubtitleText(), "shown");
  for (const char* name : {"Missing.srt", "Garbage.srt", "../Good.srt"}) {
    SCOPED_TRACE(name);
    const std::size_t warned = rig.scene.Log().Lines(Engine::LogLevel::Warning).size();
    EXPECT_FALSE(rig.player->EnableSubtitles(name));
    rig.scene.Step();
    EXPECT_TRUE(rig.player->CurrentSubtitleText().empty()) << "the earlier file's subtitles are gone";
    EXPECT_TRUE(rig.player->IsPlaying());
    const std::vector<std::string> warnings = rig.scene.Log().Lines(Engine::LogLevel::Warning);
    ASSERT_GT(warnings.size(), warned);
    EXPECT_NE(warnings.back().find(fs::path(name).filename().string()), std::string::npos) << warnings.back();
  }
}

}  // namespace
}  // namespace Platform
