/*
 * Checks the real asset files instead of fixtures made by the test. One test probes the video's
 * tracks, shape, length and size. The other loads the localization tables, takes the subtitle file
 * name for each language code from TutorialPanel, and compares every track with the video's length
 * and with the first track it loaded.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Common/Scripts/UI/TutorialPanel.h"
#include "engine/core/CaptureLogSink.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "platform/localization/Localization.h"
#include "platform/player/SubtitleTrack.h"
#include "tests/platform/recorder/Mp4Probe.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Vantori::Common::UI {
namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;

const fs::path kAssets = fs::path(SOLVEY_SOURCE_DIR) / "assets";
const fs::path kVideo = kAssets / "Video" / "Tutorial.mp4";

// The tutorial as the app ships it: a small portrait video without sound, and for every language the
// app offers a subtitle file that loads cleanly, with the same cue times in every language (they follow
// the slides) inside the video's length.
class TutorialContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Preferences are directed to the temporary folder before any test body runs, because the
    // second test loads Localization.
    Engine::Preferences::SetDirectory(folder_.Path());
    Engine::Log::AddSink(log_);
  }
  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    Platform::Localization::Reset();
  }

  Platform::TestFolder folder_{"tutorial-content"};
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(TutorialContentTest, VideoIsSmallPortraitAndSilent) {
  const Platform::Mp4Facts facts = Platform::ProbeMp4(kVideo);
  ASSERT_TRUE(facts.error.empty()) << facts.error;
  ASSERT_TRUE(facts.video);
  EXPECT_FALSE(facts.audio);
  EXPECT_GT(facts.video->height, facts.video->width);
  EXPECT_LE(facts.video->width, 540);
  EXPECT_GT(facts.video->seconds, 10.0);
  EXPECT_LT(facts.video->seconds, 30.0);
  EXPECT_LE(fs::file_size(kVideo), 1'000'000u);
}

TEST_F(TutorialContentTest, EveryLanguageHasSubtitlesWithinTheVideo) {
  const Platform::Mp4Facts facts = Platform::ProbeMp4(kVideo);
  ASSERT_TRUE(facts.video) << facts.error;
  // Cue times are compared as whole microseconds, so a length of 12.5 s becomes 12,500,000; the
  // cast drops any fraction.
  const auto videoEnd = static_cast<std::int64_t>(facts.video->seconds * 1e6);
  Platform::Localization::Load(kAssets / "Localization");
  const std::vector<std::string> codes = Platform::Localization::GetAllLanguagesCode(false);
  // With no codes the loop below would not run, and the test would pass without checking a single
  // file.
  ASSERT_FALSE(codes.empty());

  // Holds the cues of whichever code comes first in the list, despite the name; the later
  // languages are compared with it.
  std::optional<std::vector<Platform::SubtitleCue>> english;
  for (const std::string& code : codes) {
    const std::string name = TutorialPanel::SubtitleFileName(kVideo.string(), code);
    // Emptied for each language, so that a warning found after the load belongs to this file.
    log_->Clear();
    std::string error;
    const std::optional<Platform::SubtitleTrack> track =
        Platform::SubtitleTrack::Load(kAssets / name, {}, &error);
    ASSERT_TRUE(track) << name << ": " << error;
    EXPECT_TRUE(log_->Lines(LogLevel::Warning).empty()) << name;
    const std::vector<Platform::SubtitleCue>& cues = track->Cues();
    ASSERT_FALSE(cues.empty()) << name;
    if (english) {
      // Has to be an ASSERT: the loop below indexes both lists with the same i, so a longer track
      // would read past the end of the reference.
      ASSERT_EQ(cues.size(), english->size()) << name;
    }
    for (std::size_t i = 0; i < cues.size(); ++i) {
      EXPECT_LT(cues[i].start, cues[i].end) << name << " cue " << i + 1;
      EXPECT_LE(cues[i].end, videoEnd) << name << " cue " << i + 1;
      if (i > 0) {
        // A cue may start at the very moment the previous one ends; only a real overlap fails.
        EXPECT_LE(cues[i - 1].end, cues[i].start) << name << " cues overlap at " << i + 1;
      }
      if (english) {
        EXPECT_EQ(cues[i].start, (*english)[i].start) << name << " cue " << i + 1;
        EXPECT_EQ(cues[i].end, (*english)[i].end) << name << " cue " << i + 1;
      }
    }
    // Set at the end of the first pass, so the reference has been through the checks on order and
    // length but is not compared with itself.
    if (!english) english = cues;
  }
}

}  // namespace
}  // namespace Vantori::Common::UI
