/*
 * Loads SubRip text from buffers and files and checks the cues, the warnings and the answers given
 * for a playback time. A table of small files goes through LoadFromBuffer, with a capturing log
 * sink comparing the full list of warnings. A fixed timeline then checks TextAt and SpanAt against
 * each other, since a span promises that the text does not change inside it. The last tests write
 * real files into a temporary folder to check Load and its reasons for refusing.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/CaptureLogSink.h"
#include "platform/player/SubtitleTrack.h"

namespace Platform {

// Lets a failed comparison print the cue's content instead of its raw bytes. It stands outside the
// unnamed namespace because GoogleTest finds it by argument-dependent lookup in the namespace of
// SubtitleCue. Times come out in microseconds.
void PrintTo(const SubtitleCue& cue, std::ostream* out) {
  *out << "{" << cue.start << ", " << cue.end << ", \"" << cue.text << "\"}";
}

namespace {

using namespace std::string_literals;
using Engine::LogLevel;
namespace fs = std::filesystem;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Takes milliseconds, as SubRip writes them, and stores microseconds: Cue(3000, 4500, ...) runs
// from 3'000'000 to 4'500'000.
SubtitleCue Cue(std::int64_t startMs, std::int64_t endMs, std::string text) {
  return SubtitleCue{startMs * 1000, endMs * 1000, std::move(text)};
}

// Expects text whose lines end in a bare "\n"; a "\r\n" already present would come out as "\r\r\n"
// when the ending is "\r\n".
std::string WithLineEnds(std::string text, const std::string& ending) {
  std::string out;
  for (char c : text) out += c == '\n' ? ending : std::string(1, c);
  return out;
}

// Puts the byte order mark FF FE first, then each character as its low byte and a zero, so "1"
// becomes 31 00. That is right for ASCII only; a byte of 80 or above would need real decoding
// first.
std::string Utf16Le(std::string_view ascii) {
  std::string out = "\xFF\xFE";
  for (char c : ascii) {
    out += c;
    out += '\0';
  }
  return out;
}

// The exact form of a logged warning; lines are counted from 1.
std::string Warning(const std::string& file, int line, const std::string& message) {
  return "[Subtitles] " + file + ":" + std::to_string(line) + ": " + message;
}

// The time line is quoted as the log shows it, which is UTF-8 with unprintable bytes replaced, not
// always the bytes of the file.
std::string BrokenTimeLine(const std::string& file, int line, const std::string& timeLine) {
  return Warning(file, line, "the time line \"" + timeLine + "\" is not valid, that cue is skipped");
}

const std::string kTwoCues =
    "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 --> 00:00:04,500\nWorld\nsecond line\n";
// What any faithful reading of kTwoCues gives, whatever its line ends, numbering or encoding; many
// cases share it.
const std::vector<SubtitleCue> kTwoCuesRead = {Cue(1000, 2000, "Hello"),
                                               Cue(3000, 4500, "World\nsecond line")};

// One file and what loading it must give. The name also becomes part of the test's name, so it has
// to be unique and made of letters, digits or underscores. When loads is false the cues are not
// compared.
struct LoadCase {
  std::string name;  // also the file's name in log lines, with ".srt"
  std::string bytes;
  std::string encoding;
  std::vector<SubtitleCue> cues;
  std::vector<std::string> warnings;  // without the failure's own line
  bool loads = true;

  std::string File() const { return name + ".srt"; }
};

void PrintTo(const LoadCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<LoadCase> LoadCases() {
  return {
      {"Lf", kTwoCues, "", kTwoCuesRead, {}},
      {"Crlf", WithLineEnds(kTwoCues, "\r\n"), "", kTwoCuesRead, {}},
      {"CrOnly", WithLineEnds(kTwoCues, "\r"), "", kTwoCuesRead, {}},
      {"ByteOrderMarkAndCrlf", "\xEF\xBB\xBF" + WithLineEnds(kTwoCues, "\r\n"), "", kTwoCuesRead, {}},
      {"NoBlankLines",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n2\n00:00:03,000 --> 00:00:04,500\nWorld\nsecond line",
       "",
       kTwoCuesRead,
       {}},
      {"ExtraBlankLines",
       "\n\n  \n1\n00:00:01,000 --> 00:00:02,000\nHello\n\n\n \t\n\n2\n00:00:03,000 --> 00:00:04,500\n"
       "World\nsecond line\n\n\n\n",
       "",
       kTwoCuesRead,
       {}},
      {"SkippedNumbering",
       "7\n00:00:01,000 --> 00:00:02,000\nHello\n\n12\n00:00:03,000 --> 00:00:04,500\nWorld\nsecond line\n\n"
       "300\n00:00:05,000 --> 00:00:06,000\nAgain\n",
       "",
       {Cue(1000, 2000, "Hello"), Cue(3000, 4500, "World\nsecond line"), Cue(5000, 6000, "Again")},
       {}},
      {"NoNumbers",
       "00:00:01,000 --> 00:00:02,000\nHello\n\n00:00:03,000 --> 00:00:04,500\nWorld\nsecond line\n",
       "",
       kTwoCuesRead,
       {}},
      {"OverlappingAndOutOfOrder",
       "1\n00:00:02,000 --> 00:00:03,000\nB\n\n2\n00:00:01,000 --> 00:00:05,000\nA\n\n"
       "3\n00:00:01,000 --> 00:00:01,500\nA2\n",
       "",
       {Cue(1000, 5000, "A"), Cue(1000, 1500, "A2"), Cue(2000, 3000, "B")},
       {}},
      {"MarkupKeptRaw",
       "1\n00:00:01,000 --> 00:00:02,000\n<font color=\"#ffcc00\">Yellow</font> and <u>under</u>\n"
       "<b>bold</b> <i>italic</i> {\\an8}\n",
       "",
       {Cue(1000, 2000,
            "<font color=\"#ffcc00\">Yellow</font> and <u>under</u>\n<b>bold</b> <i>italic</i> {\\an8}")},
       {}},
      {"NumberAsText",
       "1\n00:00:01,000 --> 00:00:02,000\n42\n\n2\n00:00:03,000 --> 00:00:04,000\nIn\n2024\n",
       "",
       {Cue(1000, 2000, "42"), Cue(3000, 4000, "In\n2024")},
       {}},
      {"BlankLineInsideText",
       "1\n00:00:01,000 --> 00:00:02,000\nFirst\n\nafter a blank line\n\n2\n00:00:03,000 --> "
       "00:00:04,000\nNext\n",
       "",
       {Cue(1000, 2000, "First\nafter a blank line"), Cue(3000, 4000, "Next")},
       {}},
      {"CueWithoutTextLeftOut",
       "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nNext\n",
       "",
       {Cue(3000, 4000, "Next")},
       {}},
      {"BrokenTimeLineAmongGoodCues",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:0X,000 --> 00:00:04,000\nLost\nlines\n\n"
       "3\n00:00:05,000 --> 00:00:06,000\nAgain\n",
       "",
       {Cue(1000, 2000, "Hello"), Cue(5000, 6000, "Again")},
       {BrokenTimeLine("BrokenTimeLineAmongGoodCues.srt", 6, "00:00:0X,000 --> 00:00:04,000")}},
      {"TimeLineWithoutArrow",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n2\n00:00:03,000 - 00:00:04,000\nLost\n\n"
       "3\n00:00:05,000 --> 00:00:06,000\nAgain\n",
       "",
       {Cue(1000, 2000, "Hello"), Cue(5000, 6000, "Again")},
       {BrokenTimeLine("TimeLineWithoutArrow.srt", 6, "00:00:03,000 - 00:00:04,000")}},
      {"EndBeforeStartWithoutBlankLine",
       "1\n00:00:01,000 --> 00:00:02,000\nHello\n2\n00:00:04,000 --> 00:00:03,000\nLost\n"
       "3\n00:00:05,000 --> 00:00:06,000\nAgain\n",
       "",
       {Cue(1000, 2000, "Hello"), Cue(5000, 6000, "Again")},
       {BrokenTimeLine("EndBeforeStartWithoutBlankLine.srt", 5, "00:00:04,000 --> 00:00:03,000")}},
      {"TwoBrokenCues",
       "1\n00:00:01,000 -->\nLost\n\n2\n00:00:03,000 --> 00:00:04,000\nKept\n\n3\n99:99:99,999 --> 1\nLost\n",
       "",
       {Cue(3000, 4000, "Kept")},
       {BrokenTimeLine("TwoBrokenCues.srt", 2, "00:00:01,000 -->"),
        BrokenTimeLine("TwoBrokenCues.srt", 10, "99:99:99,999 --> 1")}},
      {"TruncatedTimeLine",
       kTwoCues + "\n3\n00:00:05,000 --> 00:00:0",
       "",
       kTwoCuesRead,
       {BrokenTimeLine("TruncatedTimeLine.srt", 11, "00:00:05,000 --> 00:00:0")}},
      {"TruncatedText",
       kTwoCues + "\n3\n00:00:05,000 --> 00:00:06,000\nHal",
       "",
       {Cue(1000, 2000, "Hello"), Cue(3000, 4500, "World\nsecond line"), Cue(5000, 6000, "Hal")},
       {}},
      {"TruncatedAfterNumber",
       kTwoCues + "\n3\n",
       "",
       kTwoCuesRead,
       {Warning("TruncatedAfterNumber.srt", 10, "cue \"3\" has no time line, that cue is skipped")}},
      {"TextBeforeTheFirstCue",
       "Subtitles by someone\nfor everyone\n\n" + kTwoCues,
       "",
       kTwoCuesRead,
       {Warning("TextBeforeTheFirstCue.srt", 1, "text before the first cue is ignored")}},
      {"Empty", "", "", {}, {}},
      {"OnlyBlankLines", "\r\n \n\t\n\n", "", {}, {}},
      {"OnlyAByteOrderMark", "\xEF\xBB\xBF", "", {}, {}},
      {"GarbageBytes",
       "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x01\xF4\xFF-->\xFE\0"s,
       "",
       {},
       {Warning("GarbageBytes.srt", 1, "text before the first cue is ignored"),
        BrokenTimeLine("GarbageBytes.srt", 4, "IHDR???\xC3\xB4\xC3\xBF-->\xC3\xBE?")},
       false},
      {"Windows1252Cafe",
       "1\n00:00:01,000 --> 00:00:02,000\nUn caf\xE9, s'il vous pla\xEEt\n",
       "",
       {Cue(1000, 2000, "Un caf\xC3\xA9, s'il vous pla\xC3\xAEt")},
       {}},
      {"Windows1251RussianDetected",
       "1\n00:00:01,000 --> 00:00:02,000\n\xCF\xF0\xE8\xE2\xE5\xF2, \xEC\xE8\xF0!\n",
       "",
       {Cue(1000, 2000, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBC\xD0\xB8\xD1\x80!")},
       {}},
      {"Windows1251RussianByTheOverride",
       "1\n00:00:01,000 --> 00:00:02,000\n\xC4\xE0, \xFF\n",
       "WINDOWS-1251",
       {Cue(1000, 2000, "\xD0\x94\xD0\xB0, \xD1\x8F")},
       {}},
      {"ShortRussianReadAsLatinWithoutTheOverride",
       "1\n00:00:01,000 --> 00:00:02,000\n\xC4\xE0, \xFF\n",
       "",
       {Cue(1000, 2000, "\xC3\x84\xC3\xA0, \xC3\xBF")},
       {}},
      {"Utf16LittleEndian", Utf16Le(kTwoCues), "", kTwoCuesRead, {}},
      {"UnknownEncoding", kTwoCues, "NO-SUCH-ENCODING", {}, {}, false},
  };
}

// GoogleTest builds a new fixture for each case, so log_ starts empty and holds the warnings of
// one load.
class SubtitleTrackLoadTest : public ::testing::TestWithParam<LoadCase> {
 protected:
  void SetUp() override { Engine::Log::AddSink(log_); }
  // The log outlives the fixture, so the sink has to be taken out again or it would go on
  // collecting during later tests.
  void TearDown() override { Engine::Log::RemoveSink(log_); }

  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

// Every file gives the cues it holds; a broken cue costs that cue and one warning naming its line, and
// what cannot be a subtitle file is refused with its reason as the last warning.
TEST_P(SubtitleTrackLoadTest, GivesTheCuesOfTheFile) {
  // The file name passed to LoadFromBuffer is just a label for messages; nothing is read from disk
  // here.
  const LoadCase& c = GetParam();
  std::string error;
  const std::optional<SubtitleTrack> track =
      SubtitleTrack::LoadFromBuffer(c.bytes, c.File(), c.encoding, &error);
  // Fatal, because the branches below depend on which outcome was expected.
  ASSERT_EQ(track.has_value(), c.loads) << error;
  std::vector<std::string> warnings = c.warnings;
  if (track) {
    EXPECT_EQ(track->Cues(), c.cues);
  } else {
    ASSERT_TRUE(error.starts_with(c.File() + ": ")) << error;
    // The reason given to the caller is also logged, behind the usual prefix and after the
    // warnings about single cues. GarbageBytes thus expects three lines: two from its table entry
    // and this one.
    warnings.push_back("[Subtitles] " + error);
  }
  // Compares the whole list, so an extra, missing or reordered warning fails as well.
  EXPECT_EQ(log_->Lines(LogLevel::Warning), warnings);
}

// Names each test after its case instead of its index, so a failure or a filter shows which file
// is meant.
INSTANTIATE_TEST_SUITE_P(Files, SubtitleTrackLoadTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.name; });

// Two cues side by side, one on times that a double cannot hold exactly (4.004 * 1e6 falls just short
// of 4004000), and three that overlap, two of them starting together (file order: E before D).
const char* const kTimeline =
    "1\n00:00:01,000 --> 00:00:02,000\nA\n\n"
    "2\n00:00:02,000 --> 00:00:03,000\nB\n\n"
    "3\n00:00:04,004 --> 00:00:04,007\nF\n\n"
    "4\n00:00:05,000 --> 00:00:08,000\nC1\nC2\n\n"
    "5\n00:00:06,000 --> 00:00:09,000\nE\n\n"
    "6\n00:00:06,000 --> 00:00:07,000\nD\n";

// Uses EXPECT because ASSERT returns without a value and cannot be used in a function that returns
// one. If the timeline fails to load, the failure is recorded and another track is returned, so
// the caller does not dereference an empty optional.
SubtitleTrack TimelineTrack() {
  std::optional<SubtitleTrack> track = SubtitleTrack::LoadFromBuffer(kTimeline, "timeline.srt");
  EXPECT_TRUE(track.has_value());
  return track ? std::move(*track) : *SubtitleTrack::LoadFromBuffer("", "empty.srt");
}

struct TextAtCase {
  double seconds;
  std::string text;
};

// Intervals include their start and exclude their end: at 2.0 A is gone and B shows, with no
// moment holding both. Seconds have to be rounded to microseconds, not cut off: 4.004 would
// otherwise become 4003999 and miss F. At 6.0 three cues show, joined by line breaks in order of
// start and then of the file; at 7.0 D ends and C and E remain. Infinite times and NaN give no
// text.
TEST(SubtitleTrackTest, TextAtShowsTheCuesWhoseIntervalHoldsTheTime) {
  const SubtitleTrack track = TimelineTrack();
  const TextAtCase cases[] = {
      {-kInfinity, ""},
      {-1.0, ""},
      {0.0, ""},
      {0.999999, ""},
      {1.0, "A"},
      {1.999999, "A"},
      {2.0, "B"},
      {2.999999, "B"},
      {3.0, ""},
      {4.003999, ""},
      {4.004, "F"},
      {4.006999, "F"},
      {4.007, ""},
      {5.0, "C1\nC2"},
      {5.999999, "C1\nC2"},
      {6.0, "C1\nC2\nE\nD"},
      {6.999999, "C1\nC2\nE\nD"},
      {7.0, "C1\nC2\nE"},
      {8.0, "E"},
      {8.999999, "E"},
      {9.0, ""},
      {1e12, ""},
      {kInfinity, ""},
      {std::nan(""), ""},
  };
  for (const TextAtCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    EXPECT_EQ(track.TextAt(c.seconds), c.text);
  }
}

// Enough cues to take the sort past the insertion sort it uses on short runs: cues that start together
// still show in file order.
TEST(SubtitleTrackTest, CuesThatStartTogetherKeepTheirFileOrder) {
  // The two starts alternate in the file, so sorting really has to move cues. Of 64 cues, the 22
  // whose index divides by 3 start at 1 s and the other 42 at 2 s. early and late collect the
  // expected text in file order.
  std::string file;
  std::string early, late;
  for (int i = 0; i < 64; ++i) {
    const bool isEarly = i % 3 == 0;
    const std::string text = "cue " + std::to_string(i);
    file += std::string(isEarly ? "00:00:01,000" : "00:00:02,000") + " --> 00:00:10,000\n" + text + "\n\n";
    std::string& joined = isEarly ? early : late;
    joined += (joined.empty() ? "" : "\n") + text;
  }
  const std::optional<SubtitleTrack> track = SubtitleTrack::LoadFromBuffer(file, "together.srt");
  ASSERT_TRUE(track.has_value());
  // At 1.5 just the early cues have begun.
  EXPECT_EQ(track->TextAt(1.5), early);
  // All cues last until 10 s, so at 2.0 the 64 show together, the early ones first.
  EXPECT_EQ(track->TextAt(2.0), early + "\n" + late);
}

// A player asks again only when playback leaves the span, so the span must hold the time asked for and
// the text must stay the same across it, up to its last microsecond.
TEST(SubtitleTrackTest, SpanAtReachesFromTheLastChangeToTheNext) {
  // A change is any start or end of a cue, and gaps count as spans too: 4.5 lies between F's end
  // at 4.007 and C's start at 5.0. Before the first change and after the last one the span is
  // open, with an infinite bound. The bounds are compared exactly, so they must come out as the
  // very doubles written here, 4.004 included.
  const SubtitleTrack track = TimelineTrack();
  struct SpanCase {
    double seconds, start, end;
  };
  const SpanCase cases[] = {
      {-kInfinity, -kInfinity, 1.0},
      {0.0, -kInfinity, 1.0},
      {1.0, 1.0, 2.0},
      {2.5, 2.0, 3.0},
      {3.5, 3.0, 4.004},
      {4.004, 4.004, 4.007},
      {4.5, 4.007, 5.0},
      {5.5, 5.0, 6.0},
      {6.0, 6.0, 7.0},
      {7.5, 7.0, 8.0},
      {8.5, 8.0, 9.0},
      {9.0, 9.0, kInfinity},
      {1e12, 9.0, kInfinity},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    const SubtitleSpan span = track.SpanAt(c.seconds);
    EXPECT_EQ(span.start, c.start);
    EXPECT_EQ(span.end, c.end);
    // Holds at the start itself, as in the case 6.0 with the span 6.0 to 7.0, or a player asking
    // at that moment would never settle.
    EXPECT_TRUE(span.Contains(c.seconds));
    const std::string text = track.TextAt(c.seconds);
    if (std::isfinite(span.start)) {
      EXPECT_EQ(track.TextAt(span.start), text);
    }
    // An open end has no last microsecond to test: infinity less 1e-6 is still infinity. For a
    // finite end such as 3.0 the time asked is 2.999999, where B still shows; at 3.0 the text has
    // already changed.
    if (std::isfinite(span.end)) {
      EXPECT_EQ(track.TextAt(span.end - 1e-6), text);
    }
  }
  // NaN compares false with every bound, so no span may claim to hold it.
  EXPECT_FALSE(track.SpanAt(std::nan("")).Contains(std::nan("")));
}

// Gives each test a folder of its own on disk and a sink for the warnings.
class SubtitleTrackFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the six X characters in place, so the pattern must be a
    // modifiable string.
    std::string pattern = (fs::temp_directory_path() / "solvey-subtitles-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only once the folder exists, so the cleanup never gets the unfilled pattern.
    folder_ = pattern;
    Engine::Log::AddSink(log_);
  }
  void TearDown() override {
    Engine::Log::RemoveSink(log_);
    // Removes the folder with whatever the test left in it, including the pipe.
    fs::remove_all(folder_);
  }

  fs::path folder_;
  std::shared_ptr<Engine::CaptureLogSink> log_ = std::make_shared<Engine::CaptureLogSink>();
};

TEST_F(SubtitleTrackFileTest, LoadsAFileAndNamesItInWarnings) {
  const fs::path file = folder_ / "Tutorial_ru.srt";
  std::ofstream(file, std::ios::binary) << "1\r\n00:00:01,000 --> 00:00:02,000\r\n\xC4\xE0\r\n\r\n"
                                           "2\r\n00:00:0X,000 --> 00:00:04,000\r\nLost\r\n";
  const std::optional<SubtitleTrack> track = SubtitleTrack::Load(file, "WINDOWS-1251");
  ASSERT_TRUE(track.has_value());
  // C4 E0 becomes D0 94 D0 B0, so the encoding passed to Load reaches the decoding.
  EXPECT_EQ(track->Cues(), std::vector<SubtitleCue>{Cue(1000, 2000, "\xD0\x94\xD0\xB0")});
  EXPECT_EQ(log_->Lines(LogLevel::Warning),
            std::vector<std::string>{BrokenTimeLine(file.string(), 6, "00:00:0X,000 --> 00:00:04,000")});
}

// Covers a missing file, a folder, an oversized file and a pipe. The same reason must reach both
// the caller and the log, led by the full path.
TEST_F(SubtitleTrackFileTest, RefusesWhatCannotBeReadWithTheReason) {
  const fs::path large = folder_ / "large.srt";
  std::ofstream(large, std::ios::binary) << kTwoCues;
  // Grows the file to 8 * 1048576 + 1 = 8388609 bytes, the number the message shows. It still
  // begins with two good cues, so the refusal comes from its size.
  fs::resize_file(large, (8u << 20) + 1);
  // A pipe nobody writes to: opening it must not wait for a writer.
  const fs::path pipe = folder_ / "pipe.srt";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  const struct {
    fs::path path;
    std::string reason;
  } cases[] = {
      {folder_ / "missing.srt", "cannot be read: No such file or directory"},
      {folder_, "is not a file"},
      {large, "is too large for a subtitle file (8388609 bytes)"},
      {pipe, "is not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.string());
    // All four cases share one sink, so without this the earlier warnings would show up in the
    // later comparisons.
    log_->Clear();
    std::string error;
    EXPECT_FALSE(SubtitleTrack::Load(c.path, "", &error).has_value());
    EXPECT_EQ(error, c.path.string() + ": " + c.reason);
    EXPECT_EQ(log_->Lines(LogLevel::Warning), std::vector<std::string>{"[Subtitles] " + error});
  }
}

}  // namespace
}  // namespace Platform
