/*
 * Checks the fragmented take writer from two sides: what its file holds during and after a take,
 * and which reason it gives when it cannot open. The first test copies the file while the writer
 * is still open, finishes the copy through TakeFinisher and then ends the original normally. The
 * refusal tests each spoil one setting and compare the start of the error.
 */
#include <gtest/gtest.h>

#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeFinisher.h"
#include "tests/platform/recorder/FragmentFixture.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

// What a kill leaves is the file as it is on disk while the take runs: every fragment up to the last
// key frame is in it, and it finishes into a file that plays.
TEST(Mp4FragmentWriterTest, TheFileOnDiskIsPlayableUpToTheLastKeyFrameWhileTheTakeRuns) {
  TestFolder folder("fragment-writer");
  std::filesystem::create_directories(folder.Path());
  const std::filesystem::path file = folder.Path() / "Take.partial.mp4";
  std::unique_ptr<TakeWriter> writer = WriteFragment(file, 45);
  ASSERT_TRUE(writer);
  const std::filesystem::path copy = folder.Path() / "Killed.partial.mp4";
  // The writer must still be alive here: the copy then holds only what has reached the disk, as
  // after a kill.
  WriteBytes(copy, ReadBytes(file));

  const TakeFinisher::Result result = TakeFinisher::Finish(copy);
  ASSERT_FALSE(result.file.empty()) << result.problem;
  EXPECT_TRUE(result.problem.empty()) << result.problem;
  EXPECT_EQ(result.file.filename(), "Killed.mp4");
  // Of 45 pictures, 0 to 29 are recovered; 30 to 44 belong to the fragment still in progress.
  EXPECT_EQ(DecodeFrameNumbers(result.file), Counting(30));

  std::string error;
  EXPECT_TRUE(writer->Finish(&error)) << error;
  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.video);
  // The normal finish also writes that last fragment, so all 45 packets are there.
  EXPECT_EQ(facts.video->packets, 45);
  EXPECT_LE(facts.video->longestKeyGap, Mp4FragmentWriter::KeyFrameInterval);
  EXPECT_TRUE(facts.fragmented);
}

struct Refusal {
  const char* name;
  // A plain function pointer, so the lambdas in the table must not capture anything.
  void (*change)(TakeSettings&);
  const char* message;
};

class Mp4FragmentWriterRefusalTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(Mp4FragmentWriterRefusalTest, SettingsAnEncoderRefusesAreNamedInTheReason) {
  TestFolder folder("fragment-refusal");
  // The folder has to exist, so that the refusal comes from the settings and not from the path.
  std::filesystem::create_directories(folder.Path());
  TakeSettings settings;
  settings.width = settings.sourceWidth = 64;
  settings.height = settings.sourceHeight = 48;
  GetParam().change(settings);
  std::string error;
  EXPECT_EQ(Mp4FragmentWriter::Open(settings, folder.Path() / "Take.partial.mp4", &error), nullptr);
  // Only the start is compared: messages ending in a colon go on with a detail that the table
  // leaves open.
  EXPECT_EQ(error.rfind(GetParam().message, 0), 0u) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, Mp4FragmentWriterRefusalTest,
    ::testing::Values(Refusal{"MissingEncoder", [](TakeSettings& s) { s.videoEncoder = "no-such-encoder"; },
                              "the video encoder no-such-encoder is not available"},
                      Refusal{"UnknownPreset", [](TakeSettings& s) { s.preset = "no-such-preset"; },
                              "the video encoder libx264 refused 64x48 at 30 fps: "},
                      Refusal{"SampleRate", [](TakeSettings& s) { s.sampleRate = 12'345; },
                              "the audio encoder refused 12345 Hz with 1 channels: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Platform
