/*
 * Checks how interrupted recordings become playable files. The tests write a fragmented MP4, cut
 * it short or leave it unfinished, and pass it to the finisher, then decode the result and compare
 * the picture numbers with an unbroken count. The recovery test runs the same job over a whole
 * folder, where locked fragments, finished takes and earlier recoveries must survive. The writer
 * puts 30 pictures in a fragment, so a recording dropped unfinished keeps whole groups of 30.
 */
#include <gtest/gtest.h>

#include "platform/recorder/FileLock.h"
#include "platform/recorder/TakeFinisher.h"
#include "platform/recorder/TakeRecovery.h"
#include "tests/platform/recorder/FragmentFixture.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

// The offset of the first fragment: what comes before it is the file's header alone.
std::size_t FirstFragment(const std::string& bytes) {
  const std::size_t moof = bytes.find("moof");
  // An MP4 box starts with a four-byte size followed by its four-letter type, so the box begins 4
  // bytes before the name. Without a moof the whole length is returned, and a cut there keeps
  // everything.
  return moof == std::string::npos ? bytes.size() : moof - 4;
}

// The offset of the pictures of the file's second (and last) fragment: its data box holds the pictures
// first, then the sound.
std::size_t SecondFragmentsPictures(const std::string& bytes) {
  const std::size_t moof = bytes.rfind("moof") - 4;
  const auto byte = [&](std::size_t i) {
    // Through unsigned char first, since a plain char of 0x80 or more may be negative and would
    // spoil the size when widened.
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[i]));
  };
  // The box size is big-endian. For a moof at 1000 with size bytes 00 00 02 58, the size is 600,
  // the data box starts at 1600, and its contents start at 1608, after its own 8-byte header.
  const std::size_t size = byte(moof) << 24 | byte(moof + 1) << 16 | byte(moof + 2) << 8 | byte(moof + 3);
  return moof + size + 8;
}

struct Cut {
  const char* name;
  // The bytes a crash left, from the whole file the writer left.
  std::string (*keep)(const std::string& bytes);
  int fewestFrames;  // 0: nothing playable
  int mostFrames;
};

// Runs one test body for each named cut; the expected range of pictures travels with the cut.
class TakeFinisherCutTest : public ::testing::TestWithParam<Cut> {};

// A crash stops the writing anywhere; the finished file holds every picture up to the cut that
// decodes, and a fragment without any is deleted.
TEST_P(TakeFinisherCutTest, AFragmentCutAnywhereIsFinishedUpToItsLastWholePicture) {
  const Cut cut = GetParam();
  TestFolder folder("finisher-cut");
  std::filesystem::create_directories(folder.Path());
  const std::filesystem::path written = folder.Path() / "Written.bin";
  WriteFragment(written, 75);  // dropped unfinished: fragments with pictures 0 to 59 are in the file
  const std::filesystem::path fragment = folder.Path() / "Solvey_Cut.partial.mp4";
  WriteBytes(fragment, cut.keep(ReadBytes(written)));
  std::filesystem::remove(written);

  const TakeFinisher::Result result = TakeFinisher::Finish(fragment);
  EXPECT_FALSE(std::filesystem::exists(fragment));
  // With nothing to play, the fragment is deleted, no file takes its place, and the problem says
  // why. Searching with rfind from position 0 tests for a prefix.
  if (cut.fewestFrames == 0) {
    EXPECT_TRUE(result.file.empty());
    EXPECT_EQ(result.problem.rfind("nothing playable: ", 0), 0u) << result.problem;
    EXPECT_TRUE(folder.Files().empty());
    return;
  }
  ASSERT_FALSE(result.file.empty()) << result.problem;
  EXPECT_TRUE(result.problem.empty()) << result.problem;
  // The exact listing also shows that no working copy is left beside the finished file.
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"Solvey_Cut.mp4"});
  const std::vector<int> numbers = DecodeFrameNumbers(result.file);
  EXPECT_GE(static_cast<int>(numbers.size()), cut.fewestFrames);
  EXPECT_LE(static_cast<int>(numbers.size()), cut.mostFrames);
  // Comparing with a count of the same length rules out gaps, repeats and reordering, whatever
  // number of pictures survived.
  EXPECT_EQ(numbers, Counting(static_cast<int>(numbers.size())));
  EXPECT_EQ(result.videoFrames, static_cast<std::int64_t>(numbers.size()));
  const Mp4Facts facts = ProbeMp4(result.file);
  // The result is an ordinary MP4 with its index at the front, no longer the fragmented form that
  // was recorded.
  EXPECT_TRUE(facts.indexFirst);
  EXPECT_FALSE(facts.fragmented);
  ASSERT_TRUE(facts.video && facts.audio);
  // At 30 pictures a second, 45 surviving pictures must last 1.5 seconds.
  EXPECT_NEAR(facts.video->seconds, static_cast<double>(numbers.size()) / 30.0, 1e-3);
}

// The second cut ends 300 bytes into the second fragment's pictures: the first fragment's 30 must
// survive, and at least one of the 60 must be lost, hence 30 to 59. The lambdas capture nothing,
// as they must convert to the plain function pointer in Cut. The names become part of the test
// names, so they have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cuts, TakeFinisherCutTest,
    ::testing::Values(
        Cut{"Whole", [](const std::string& b) { return b; }, 60, 60},
        Cut{"InTheSecondFragmentsPictures",
            [](const std::string& b) { return b.substr(0, SecondFragmentsPictures(b) + 300); }, 30, 59},
        Cut{"HeaderOnly", [](const std::string& b) { return b.substr(0, FirstFragment(b)); }, 0, 0},
        Cut{"InTheHeader", [](const std::string& b) { return b.substr(0, 16); }, 0, 0},
        Cut{"Empty", [](const std::string&) { return std::string(); }, 0, 0},
        Cut{"NotAnMp4", [](const std::string&) { return std::string(4096, 'x'); }, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Wherever a crash stops the writing, what is finished decodes picture after picture, and a later
// stop keeps at least as much.
TEST(TakeFinisherTest, ACutAtAnyPointGivesAFileOfWholePicturesOrNone) {
  TestFolder folder("finisher-sweep");
  std::filesystem::create_directories(folder.Path());
  const std::filesystem::path written = folder.Path() / "Written.bin";
  WriteFragment(written, 75);
  const std::string bytes = ReadBytes(written);
  std::size_t kept = 0;
  for (int part = 1; part <= 16; ++part) {
    // Multiplying before dividing makes the sixteenth cut exactly the whole file, which is why the
    // last result must have all 60 pictures.
    const std::size_t cut = bytes.size() * static_cast<std::size_t>(part) / 16;
    const std::filesystem::path fragment =
        folder.Path() / ("Solvey_" + std::to_string(part) + ".partial.mp4");
    WriteBytes(fragment, bytes.substr(0, cut));
    const TakeFinisher::Result result = TakeFinisher::Finish(fragment);
    EXPECT_FALSE(std::filesystem::exists(fragment));
    const std::vector<int> numbers =
        result.file.empty() ? std::vector<int>() : DecodeFrameNumbers(result.file);
    EXPECT_EQ(numbers, Counting(static_cast<int>(numbers.size()))) << "cut at " << cut;
    EXPECT_GE(numbers.size(), kept) << "cut at " << cut;
    kept = numbers.size();
  }
  EXPECT_EQ(kept, 60u);
}

TEST(TakeFinisherTest, WhenTheFinishedCopyCannotBeWrittenTheFragmentBecomesTheFile) {
  TestFolder folder("finisher-fallback");
  std::filesystem::create_directories(folder.Path());
  const std::filesystem::path fragment = folder.Path() / "Solvey_Kept.partial.mp4";
  std::string error;
  // Finish is called here, so all 40 pictures reach the file; dropped unfinished, it would hold
  // just the first 30.
  ASSERT_TRUE(WriteFragment(fragment, 40)->Finish(&error)) << error;
  // Where the copy would go there is a folder with something in it.
  std::filesystem::create_directories(folder.Path() / "Solvey_Kept.finishing.mp4" / "in the way");

  const TakeFinisher::Result result = TakeFinisher::Finish(fragment);
  ASSERT_EQ(result.file, folder.Path() / "Solvey_Kept.mp4");
  // A file and a problem can come back together: the take is kept, and the problem tells why it is
  // still fragmented. An empty file path, not a problem text, marks a lost take.
  EXPECT_EQ(result.problem.rfind("kept as recorded (fragmented), since cannot write ", 0), 0u)
      << result.problem;
  EXPECT_FALSE(std::filesystem::exists(fragment));
  EXPECT_EQ(DecodeFrameNumbers(result.file), Counting(40));
}

TEST(TakeRecoveryTest, FinishesWhatCanBePlayedDeletesTheRestAndLeavesLockedFragmentsAlone) {
  Testing::TestScene scene;  // captures the log
  TestFolder folder("recovery");
  std::filesystem::create_directories(folder.Path());
  WriteFragment(folder.Path() / "Solvey_A.partial.mp4", 35);
  // This leftover is absent from the listing expected after the run.
  WriteBytes(folder.Path() / "Solvey_A.finishing.mp4", "left by a finish that a crash cut short");
  WriteBytes(folder.Path() / "Solvey_B.partial.mp4", "not an mp4");
  WriteFragment(folder.Path() / "Solvey_C.partial.mp4", 35);
  FileLock stillWritten;
  // Holding the lock stands for a recording still in progress, so recovery must pass C by.
  ASSERT_TRUE(stillWritten.TryLock(folder.Path() / "Solvey_C.partial.mp4"));
  WriteBytes(folder.Path() / "Solvey_D.mp4", "a finished take is not touched");
  WriteBytes(folder.Path() / "Solvey_A_recovered.mp4", "recovered by an earlier run, not saved yet");

  // A's name is taken by the earlier run's take: A gets the next number.
  const std::vector<std::filesystem::path> recovered = TakeRecovery::Run(folder.Path());
  // Takes recovered earlier are returned as well, unchanged, along with the new ones.
  ASSERT_EQ(recovered, (std::vector<std::filesystem::path>{folder.Path() / "Solvey_A_recovered.mp4",
                                                           folder.Path() / "Solvey_A_recovered_1.mp4"}));
  EXPECT_EQ(ReadBytes(recovered[0]), "recovered by an earlier run, not saved yet");
  EXPECT_EQ(DecodeFrameNumbers(recovered[1]), Counting(30));
  EXPECT_EQ(folder.Files(), (std::vector<std::string>{"Solvey_A_recovered.mp4", "Solvey_A_recovered_1.mp4",
                                                      "Solvey_C.partial.mp4", "Solvey_D.mp4"}));
  EXPECT_EQ(ReadBytes(folder.Path() / "Solvey_D.mp4"), "a finished take is not touched");
  EXPECT_EQ(scene.Log().Count("[Recorder] Recovered an interrupted recording: " + recovered[1].string()), 1);
  const std::vector<std::string> warnings = scene.Log().Lines(Engine::LogLevel::Warning);
  // One warning, for B alone: skipping the locked C is not reported as a failure.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].rfind("[Recorder] An interrupted recording was not recovered (" +
                                  (folder.Path() / "Solvey_B.partial.mp4").string() + "): nothing playable: ",
                              0),
            0u)
      << warnings[0];

  // Once the lock is gone, the next run recovers C; it comes last, after the two takes of A.
  stillWritten.Release();
  EXPECT_EQ(TakeRecovery::Run(folder.Path()).back(), folder.Path() / "Solvey_C_recovered.mp4");
}

}  // namespace
}  // namespace Platform
