/*
 * Runs a recorder end to end on a scene with a fixed clock and judges it by what comes back out of
 * the MP4 files, the log and the cache folder. Steps of the rig draw a running number into the
 * input texture, so the numbers decoded from a file tell which engine frame filled which video
 * frame, and the loudness of the tone does the same for the sound. Opening, encoding and
 * recovering run beside the engine's frames, so tests step the scene until an operation is done
 * before they read its result. Replaced writer factories and free-space probes bring about slow
 * encoders, failing writes and full disks on demand.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "platform/recorder/FileLock.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/Recorder.h"
#include "platform/recorder/RecordingCache.h"
#include "tests/platform/recorder/FragmentFixture.h"
#include "tests/platform/recorder/RecorderRig.h"

namespace Platform {
namespace {

// Rethrowing is how the text inside an exception_ptr is reached. A null fault gives an empty
// string, so comparing the result with an expected message also fails when the operation did not
// fault at all.
std::string Message(const std::exception_ptr& fault) {
  try {
    if (fault) std::rethrow_exception(fault);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

// Looks for a part of an entry, for lines whose remainder, such as a path, the test does not pin
// down.
bool LoggedContaining(Testing::TestScene& scene, const std::string& part) {
  for (const Engine::LogEntry& entry : scene.Log().Entries()) {
    if (entry.text.find(part) != std::string::npos) return true;
  }
  return false;
}

// "Solvey_yyyyMMdd_HHmmss.mp4".
bool IsTakeName(const std::string& name) {
  // A 'd' stands for a digit and each other character for itself, which works because the fixed
  // parts "Solvey_" and ".mp4" hold no 'd'.
  const std::string pattern = "Solvey_dddddddd_dddddd.mp4";
  if (name.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // std::isdigit is undefined for negative values, which a plain char above 127 can have, hence
    // the cast.
    const bool digit = std::isdigit(static_cast<unsigned char>(name[i])) != 0;
    if (pattern[i] == 'd' ? !digit : name[i] != pattern[i]) return false;
  }
  return true;
}

// The number drawn before the step whose picture fills output frame `frame` at 30 fps: the first
// picture taken after the frame's time begins (the n-th step's picture is taken (n + 1) frame times
// after the start).
int ExpectedNumber(int frame, double frameSeconds) {
  // Counts the steps whose picture was taken no later than the frame's start. At 60 engine fps a
  // step is half a video frame, so frames 0, 1, 2 show 0, 2, 4; at 20 fps it is one and a half, so
  // frames 0 to 5 show 0, 0, 1, 2, 2, 3. The 1e-6 keeps rounding from moving a picture taken
  // exactly at the start of a frame to the wrong side.
  int step = 0;
  while ((step + 1) * frameSeconds * 30.0 <= frame + 1e-6) ++step;
  return step;
}

// The name becomes the suffix of the test's name, so it must be unique in the suite and made of
// letters, digits or underscores.
struct EngineRate {
  const char* name;
  double frameSeconds;
};

class RecorderRateTest : public ::testing::TestWithParam<EngineRate> {};

// Two seconds of engine time, whatever the engine's frame rate, make two seconds of 30 fps video with
// two seconds of sound, finished with its index up front, the pictures picked by their time.
TEST_P(RecorderRateTest, TwoSecondsOfEngineTimeBecomeTwoSecondsOfVideoAndSound) {
  const EngineRate rate = GetParam();
  RecorderRig rig(rate.frameSeconds);
  // Gives 60, 120 and 40 steps for the three rates. Rounding matters: the quotient may come out a
  // hair below the whole number, and a plain cast would then lose a step.
  const int steps = static_cast<int>(std::lround(2.0 / rate.frameSeconds));
  const std::filesystem::path file = rig.Record(steps);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  EXPECT_EQ(rig.completed.size(), 1u);
  // The rig clears this flag for good if an asset is handed over while the last stop is still
  // running, so it checks the order of the two events and not just that both happened.
  EXPECT_TRUE(rig.completedAfterStop);
  EXPECT_EQ(file.parent_path(), rig.folder.Path());
  EXPECT_TRUE(IsTakeName(file.filename().string())) << file.filename();
  // The finished take has to be alone in the folder: a working file left beside it would show up
  // here.
  EXPECT_EQ(rig.folder.Files(), std::vector<std::string>{file.filename().string()});
  EXPECT_EQ(rig.recorder->DroppedFrames(), 0u);

  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.error.empty()) << facts.error;
  EXPECT_TRUE(facts.indexFirst);
  EXPECT_FALSE(facts.fragmented);
  ASSERT_TRUE(facts.video);
  EXPECT_EQ(facts.video->codec, "h264");
  EXPECT_EQ(facts.video->width, 64);
  EXPECT_EQ(facts.video->height, 48);
  EXPECT_EQ(facts.video->packets, 60);
  EXPECT_NEAR(facts.video->seconds, 2.0, 1e-3);
  EXPECT_TRUE(facts.video->startsWithKey);
  EXPECT_LE(facts.video->longestKeyGap, Mp4FragmentWriter::KeyFrameInterval);
  ASSERT_TRUE(facts.audio);
  EXPECT_EQ(facts.audio->codec, "aac");
  EXPECT_EQ(facts.audio->sampleRate, 48'000);
  EXPECT_EQ(facts.audio->channels, 1);
  // An AAC packet of 1024 samples lasts 21.3 ms at 48 kHz, so the two tracks can differ by a
  // packet and still be within the 30 ms.
  EXPECT_NEAR(facts.audio->seconds, facts.video->seconds, 0.03);

  const std::vector<int> numbers = DecodeFrameNumbers(file);
  // Must be an ASSERT, as the loop below indexes 60 entries.
  ASSERT_EQ(numbers.size(), 60u);
  for (int frame = 0; frame < 60; ++frame) {
    EXPECT_EQ(numbers[static_cast<std::size_t>(frame)], ExpectedNumber(frame, rate.frameSeconds))
        << "frame " << frame;
  }
  // The tone all through (its first window holds the encoder's start-up).
  const std::vector<double> loudness = DecodeLoudness(file, 0.25);
  // Two seconds hold eight windows of 0.25 s; seven are enough here, so a last window that is
  // missing does not fail the test.
  ASSERT_GE(loudness.size(), 7u);
  for (std::size_t i = 1; i < loudness.size(); ++i) EXPECT_NEAR(loudness[i], 0.177, 0.02) << "window " << i;

  EXPECT_TRUE(LoggedContaining(rig.scene, "[Recorder] Recording started: 64x48 at 30 fps"));
  // The count is of video frames and not of engine steps: it is 60 after 120 steps as well as
  // after 40.
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] Recording finished: " + file.string() + " (60 frames, 2.00 s)"),
            1);
}

// The three rates take different paths through the picking of pictures: one picture for each
// frame, every second picture skipped, and pictures repeated to fill the gaps.
INSTANTIATE_TEST_SUITE_P(EngineRates, RecorderRateTest,
                         ::testing::Values(EngineRate{"Same", 1.0 / 30.0}, EngineRate{"Faster", 1.0 / 60.0},
                                           EngineRate{"Slower", 1.0 / 20.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first fields arrange the take, the last two are what is expected of it: `track` that the
// file has a sound track at all, `loud` that the tone is heard in it. A track without the tone
// must be silent, not absent.
struct AudioCase {
  const char* name;
  AudioMode mode;
  bool withManager;
  bool configure;      // the recorder runs the manager
  bool startedBefore;  // the manager's owner runs it
  bool track;
  bool loud;
};

class RecorderAudioTest : public ::testing::TestWithParam<AudioCase> {};

TEST_P(RecorderAudioTest, TheAudioModeDecidesTheSoundTrack) {
  const AudioCase c = GetParam();
  RecorderRig rig;
  rig.recorder->SetAudioMode(c.mode);
  // The rig's constructor has already given the recorder its manager, so a case without one has to
  // take it away again.
  if (!c.withManager) rig.recorder->SetAudioManager(nullptr);
  rig.recorder->SetConfigureAudioManager(c.configure);
  if (c.startedBefore) {
    // Runs the manager before the recorder knows of the take, as an owner would; the case that
    // does this has `configure` off.
    ASSERT_TRUE(rig.audio->StartRunning());
    rig.Step(10);  // sound from before the take is not the take's
  }
  const std::filesystem::path file = rig.Record(30);
  // Checks both directions: a manager the recorder started for the take must be stopped again, and
  // one that ran before must still be running.
  EXPECT_EQ(rig.audio->IsRunning(), c.startedBefore) << "the manager is left as its owner runs it";
  ASSERT_FALSE(file.empty());
  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.video);
  EXPECT_EQ(facts.video->packets, 30);
  // Has to hold before the sound is looked at, since `facts.audio` is empty for a case without a
  // track.
  ASSERT_EQ(facts.audio.has_value(), c.track);
  if (!c.track) return;
  EXPECT_NEAR(facts.audio->seconds, 1.0, 0.03);
  const std::vector<double> loudness = DecodeLoudness(file, 0.25);
  ASSERT_EQ(loudness.size(), 4u);
  // Window 2 covers 0.5 to 0.75 s, well away from the encoder's start-up and from the end of the
  // take. The silent cases get the tighter bound below as well, because "not above 0.1" would let
  // a faint tone pass.
  EXPECT_EQ(loudness[2] > 0.1, c.loud) << loudness[2];
  if (!c.loud) {
    EXPECT_LT(loudness[2], 1e-3);
  }
}

// The tone is expected in two cases, those where the mode is AudioDevice and a manager is both set
// and running. In the other cases with a track the video still gets sound of its full length, but
// silent.
INSTANTIATE_TEST_SUITE_P(
    Modes, RecorderAudioTest,
    ::testing::Values(AudioCase{"None", AudioMode::None, true, true, false, false, false},
                      AudioCase{"Device", AudioMode::AudioDevice, true, true, false, true, true},
                      AudioCase{"DeviceWithoutManager", AudioMode::AudioDevice, false, true, false, true,
                                false},
                      AudioCase{"DeviceRunByItsOwner", AudioMode::AudioDevice, true, false, true, true, true},
                      AudioCase{"DeviceNotRunning", AudioMode::AudioDevice, true, false, false, true, false},
                      AudioCase{"Listener", AudioMode::AudioListener, true, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Thirty steps with the tone and thirty without make two seconds, so the change falls at 1.0 s,
// between windows 9 and 10 of 0.1 s each.
TEST(RecorderTest, StoppingTheAudioManagerMidTakeLeavesSilenceForTheRest) {
  RecorderRig rig;
  const Engine::AsyncOp<> start = rig.Start();
  rig.Step(30);
  EXPECT_TRUE(rig.audio->IsRunning());
  // Stops the manager directly and not through the recorder, which has to cope with its source
  // going quiet in the middle of a take.
  rig.audio->Stop();
  rig.Step(30);
  const Engine::AsyncOp<> stop = rig.Stop();
  ASSERT_TRUE(start.Succeeded());
  ASSERT_EQ(rig.completed.size(), 1u);
  ASSERT_TRUE(rig.completed[0]);
  const std::filesystem::path file = rig.completed[0]->Path();
  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.audio && facts.video);
  // The sound track must not end where the tone ends: silence has to fill it up to the length of
  // the video.
  EXPECT_NEAR(facts.audio->seconds, facts.video->seconds, 0.03);
  const std::vector<double> loudness = DecodeLoudness(file, 0.1);
  ASSERT_EQ(loudness.size(), 20u);
  // Window 0 is left out because the encoder's start-up lies in it.
  for (std::size_t i = 1; i < 10; ++i) EXPECT_GT(loudness[i], 0.15) << "window " << i;
  for (std::size_t i = 10; i < 20; ++i) EXPECT_LT(loudness[i], 0.01) << "window " << i;
}

TEST(RecorderTest, AStartWhileRecordingFaultsAndTheRunningTakeGoesOn) {
  RecorderRig rig;
  const Engine::AsyncOp<> first = rig.Start();
  rig.Step(10);
  const Engine::AsyncOp<> second = rig.recorder->StartRecording();
  // Together with the ten steps before, this makes 30 pictures. Settling steps the scene without
  // drawing, so the first picture of the take carries number 0 and the last one 29, and a take
  // disturbed by the second start would show in either check below.
  rig.Step(20);
  ASSERT_TRUE(second.IsDone());
  EXPECT_EQ(Message(second.Fault()), "Recording cannot start: a recording is already running");
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
  EXPECT_TRUE(first.Succeeded());
  rig.Stop();
  ASSERT_EQ(rig.completed.size(), 1u);
  ASSERT_TRUE(rig.completed[0]);
  const std::vector<int> numbers = DecodeFrameNumbers(rig.completed[0]->Path());
  ASSERT_EQ(numbers.size(), 30u);
  EXPECT_EQ(numbers.back(), 29);
  // The refusal is to be logged once, in the same words the fault carries.
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] Recording cannot start: a recording is already running"), 1);
}

TEST(RecorderTest, AStopWhileIdleCompletesAtOnceAndMakesNoFile) {
  RecorderRig rig;
  // Asks the recorder itself and then steps once, where the rig's own Stop() would go on stepping
  // for as long as it took and so hide a stop that is slow to complete.
  const Engine::AsyncOp<> stop = rig.recorder->StopRecording();
  rig.scene.Step();
  EXPECT_TRUE(stop.Succeeded());
  EXPECT_TRUE(rig.completed.empty());
  EXPECT_TRUE(rig.folder.Files().empty());
}

TEST(RecorderTest, AStopRequestedTwiceFinishesTheTakeOnce) {
  RecorderRig rig;
  rig.Start();
  rig.Step(15);
  // No frame runs between the two requests, so the second one meets a take that is still being
  // finished.
  const Engine::AsyncOp<> first = rig.recorder->StopRecording();
  const Engine::AsyncOp<> second = rig.recorder->StopRecording();
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);  // still finishing
  // Settles on the second stop alone; the first must have completed by then without any further
  // step.
  ASSERT_TRUE(rig.Settle(second));
  EXPECT_TRUE(first.Succeeded());
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  EXPECT_EQ(rig.completed.size(), 1u);
}

// `arrange` changes a rig that would otherwise record, so each case has one reason to fail.
// `message` is compared as a beginning, because some texts go on with a path or other details.
struct StartFault {
  const char* name;
  std::function<void(RecorderRig&)> arrange;
  const char* message;  // the start of the fault's text after "Recording cannot start: "
};

class RecorderStartFaultTest : public ::testing::TestWithParam<StartFault> {};

// A start that cannot begin fails with its reason, leaves no file behind, hands the microphone back and
// leaves the recorder ready for the next take.
TEST_P(RecorderStartFaultTest, FailsWithItsReasonAndLeavesNoFile) {
  const StartFault c = GetParam();
  RecorderRig rig;
  c.arrange(rig);
  const Engine::AsyncOp<> start = rig.recorder->StartRecording();
  ASSERT_TRUE(rig.Settle(start));
  ASSERT_FALSE(start.Succeeded());
  const std::string message = Message(start.Fault());
  // rfind with position 0 can match at the very beginning or not at all, which makes it a test for
  // a prefix.
  EXPECT_EQ(message.rfind(std::string("Recording cannot start: ") + c.message, 0), 0u) << message;
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  EXPECT_FALSE(rig.audio->IsRunning());
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] " + message), 1);
  // Gives a completion or a file that arrives late the chance to appear before the checks that
  // there is none.
  rig.Step(5);
  EXPECT_TRUE(rig.completed.empty());
  std::vector<std::string> files = rig.folder.Files();
  // The case whose folder cannot be made puts this file there itself, so it does not count as left
  // behind.
  std::erase(files, "blocker");
  // `files.front()` is evaluated only when the check fails, which means the list is not empty
  // then.
  EXPECT_TRUE(files.empty()) << files.front();
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RecorderStartFaultTest,
    ::testing::Values(
        StartFault{"NoInputTexture", [](RecorderRig& rig) { rig.recorder->SetInputTexture(nullptr); },
                   "there is no input texture"},
        StartFault{"EmptyInputTexture",
                   [](RecorderRig& rig) {
                     // The rig owns the replacement, so the pointer given to the recorder stays
                     // valid for the rest of the test.
                     rig.texture = std::make_unique<Engine::RenderTexture>(0, 0);
                     rig.recorder->SetInputTexture(rig.texture.get());
                   },
                   "the input texture has no pixels"},
        StartFault{"TooSmall", [](RecorderRig& rig) { rig.recorder->SetCustomResolution(1, 1); },
                   "the video size 1x1 is too small"},
        StartFault{"TooLarge", [](RecorderRig& rig) { rig.recorder->SetCustomResolution(16384, 16384); },
                   "the video size 16384x16384 is larger than H.264 allows"},
        StartFault{"NoFrameRate", [](RecorderRig& rig) { rig.recorder->SetFrameRate(0); },
                   "the frame rate 0 is not between 1 and 240"},
        StartFault{"NoVideoBitRate", [](RecorderRig& rig) { rig.recorder->SetVideoBitRate(0); },
                   "the video bit rate 0 is not between"},
        StartFault{"LittleSpace",
                   [](RecorderRig& rig) {
                     // Reports 100 MB free (100 << 20 bytes), so the case does not depend on the
                     // disk of the machine.
                     rig.recorder->SetFreeSpaceProbe([](const std::filesystem::path&) {
                       return std::optional<std::uintmax_t>(100ull << 20);
                     });
                   },
                   "not enough free space in "},
        StartFault{"NoEncoder",
                   [](RecorderRig& rig) {
                     // The settings arrive by value, so the factory can change its copy and still
                     // call the real Open(). The error text is then the one a real failure gives,
                     // carried through to the fault of the start.
                     rig.recorder->SetWriterFactory(
                         [](TakeSettings settings, const std::filesystem::path& file, std::string* error) {
                           settings.videoEncoder = "no-such-encoder";
                           return Mp4FragmentWriter::Open(settings, file, error);
                         });
                   },
                   "the video encoder no-such-encoder is not available"},
        StartFault{"EncoderRefuses",
                   [](RecorderRig& rig) {
                     // Here the encoder exists but does not accept its options, so the failure
                     // comes at a later point than with an unknown encoder and has a message of
                     // its own.
                     rig.recorder->SetWriterFactory(
                         [](TakeSettings settings, const std::filesystem::path& file, std::string* error) {
                           settings.preset = "no-such-preset";
                           return Mp4FragmentWriter::Open(settings, file, error);
                         });
                   },
                   "the video encoder libx264 refused 64x48 at 30 fps"},
        StartFault{"FolderCannotBeMade",
                   [](RecorderRig& rig) {
                     // The folder must exist before the file can be put into it, as the rig only
                     // names it. A path that leads through a regular file cannot be created as a
                     // folder, whatever rights the user has.
                     std::filesystem::create_directories(rig.folder.Path());
                     std::ofstream(rig.folder.Path() / "blocker") << "a file where the folder should go";
                     rig.recorder->SetCacheDirectory(rig.folder.Path() / "blocker" / "recordings");
                   },
                   "cannot create the folder "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderTest, AStartAfterAFailedOneRecords) {
  RecorderRig rig;
  rig.recorder->SetInputTexture(nullptr);
  const Engine::AsyncOp<> failed = rig.recorder->StartRecording();
  ASSERT_TRUE(rig.Settle(failed));
  // The input is the one thing that was wrong, so putting it back must be enough: nothing of the
  // failed start may stand in the way of the next.
  rig.recorder->SetInputTexture(rig.texture.get());
  EXPECT_FALSE(rig.Record(10).empty());
}

// Holds the texture's size, the size asked for and the size the video must have. The last two
// differ where a side is odd: 97x73 becomes 96x72.
struct SizeCase {
  const char* name;
  int textureWidth;
  int textureHeight;
  ResolutionMode mode;
  int width;  // the custom size, or the screen's
  int height;
  int videoWidth;
  int videoHeight;
};

class RecorderSizeTest : public ::testing::TestWithParam<SizeCase> {
 protected:
  // The screen size is shared by the whole process. Resetting it in the destructor keeps it from
  // reaching later tests, also when an ASSERT leaves the test early.
  ~RecorderSizeTest() override { Engine::Screen::Reset(); }
};

// The video gets an even size (an odd side loses its last pixel), and a texture of another size is
// scaled to it; the pictures survive either way.
TEST_P(RecorderSizeTest, TheVideoHasAnEvenSizeAndThePicture) {
  const SizeCase c = GetParam();
  RecorderRig rig(1.0 / 30.0, c.textureWidth, c.textureHeight);
  rig.recorder->SetResolutionMode(c.mode);
  if (c.mode == ResolutionMode::Custom) {
    rig.recorder->SetCustomResolution(c.width, c.height);
  } else {
    Engine::Screen::SetSize(c.width, c.height);
  }
  const std::filesystem::path file = rig.Record(10);
  ASSERT_FALSE(file.empty());
  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.video);
  EXPECT_EQ(facts.video->width, c.videoWidth);
  EXPECT_EQ(facts.video->height, c.videoHeight);
  const std::vector<int> numbers = DecodeFrameNumbers(file);
  ASSERT_EQ(numbers.size(), 10u);
  // Reading the numbers back shows that cropping and scaling keep the picture legible and not
  // merely the size right.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i);
  // Goes by the size asked for and not by the texture's: a 64x48 texture recorded at 97x73 has to
  // log the line, while 96x72 scaled to 64x48 must not.
  const bool odd = c.width % 2 != 0 || c.height % 2 != 0;
  EXPECT_EQ(LoggedContaining(rig.scene, "is made even for the encoder: " + std::to_string(c.videoWidth) +
                                            "x" + std::to_string(c.videoHeight)),
            odd);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RecorderSizeTest,
    ::testing::Values(SizeCase{"Odd", 65, 49, ResolutionMode::Custom, 65, 49, 64, 48},
                      SizeCase{"Scaled", 96, 72, ResolutionMode::Custom, 64, 48, 64, 48},
                      SizeCase{"OddScaled", 64, 48, ResolutionMode::Custom, 97, 73, 96, 72},
                      SizeCase{"Screen", 64, 48, ResolutionMode::ScreenSize, 80, 60, 80, 60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecorderTest, AFloatTextureIsRecordedLikeAnEightBitOne) {
  RecorderRig rig;
  auto texture = std::make_unique<Engine::RenderTexture>(64, 48, Engine::RenderTextureFormat::ARGBFloat);
  // The number is drawn as bytes here first and then converted channel by channel; four channels
  // for each pixel make 64 * 48 * 4 = 12288 values, one float for each byte.
  std::vector<std::uint8_t> rgba(64 * 48 * 4);
  rig.recorder->SetInputTexture(texture.get());
  const Engine::AsyncOp<> start = rig.Start();
  for (int i = 0; i < 10; ++i) {
    WriteFrameNumber(rgba.data(), 64, 48, i);
    const Engine::MutablePixelView target = texture->Target();
    auto* pixels = reinterpret_cast<float*>(target.data);
    // Stretches 0..255 to -0.2..1.3, so black lies below the range and white above it. The numbers
    // can be read back only if such values are limited to 0..1 and do not wrap around.
    for (std::size_t p = 0; p < rgba.size(); ++p) pixels[p] = rgba[p] / 255.0f * 1.5f - 0.2f;  // beyond 0..1
    texture->Changed();
    rig.Step();
  }
  rig.Stop();
  ASSERT_EQ(rig.completed.size(), 1u);
  ASSERT_TRUE(rig.completed[0]);
  const std::vector<int> numbers = DecodeFrameNumbers(rig.completed[0]->Path());
  ASSERT_EQ(numbers.size(), 10u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(numbers[static_cast<std::size_t>(i)], i);
}

TEST(RecorderTest, AnInputTextureDeletedMidTakeLeavesItsLastPictureForTheRest) {
  RecorderRig rig;
  const Engine::AsyncOp<> start = rig.Start();
  rig.Step(20);
  // The recorder is not told and gets no new input. The rig's Step() finds no texture from here on
  // and draws nothing, so the number stays where it is.
  rig.texture.reset();
  rig.Step(20);
  rig.Stop();
  ASSERT_EQ(rig.completed.size(), 1u);
  ASSERT_TRUE(rig.completed[0]);
  const std::vector<int> numbers = DecodeFrameNumbers(rig.completed[0]->Path());
  // All 40 steps have to be in the video, the last 20 showing number 19, so a missing input does
  // not shorten the take.
  ASSERT_EQ(numbers.size(), 40u);
  EXPECT_EQ(numbers[19], 19);
  for (std::size_t i = 20; i < 40; ++i) EXPECT_EQ(numbers[i], 19) << "frame " << i;
}

// Free space checked every second of video: when it runs out the writing stops there, and the stop
// finishes what was written and reports the fault.
TEST(RecorderTest, FreeSpaceRunningOutEndsTheWritingAndTheStopKeepsWhatWasWritten) {
  RecorderRig rig;
  // Shared and atomic because the probe may be called from another thread than the test's, and
  // captured by value so that the counter lives as long as the recorder keeps the probe.
  auto probes = std::make_shared<std::atomic<int>>(0);
  rig.recorder->SetFreeSpaceProbe([probes](const std::filesystem::path&) {
    // The start, after one second, after two seconds: then the disk is nearly full.
    const int call = ++*probes;
    // The first two calls report 10 GB free (10 << 30), the later ones 10 MB (10 << 20), which is
    // the figure the fault's text shows.
    return std::optional<std::uintmax_t>(call < 3 ? 10ull << 30 : 10ull << 20);
  });
  const Engine::AsyncOp<> start = rig.Start();
  // Three seconds of steps, one more than gets written, so the recorder runs on for a second after
  // its writing has ended.
  rig.Step(90);
  // Running out of space does not end the take by itself: the status stays and the fault is
  // delivered by the stop.
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
  const Engine::AsyncOp<> stop = rig.Stop();
  EXPECT_TRUE(start.Succeeded());
  EXPECT_EQ(Message(stop.Fault()).rfind("Free space is running out (10 MB left in ", 0), 0u)
      << Message(stop.Fault());
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  EXPECT_TRUE(LoggedContaining(rig.scene, "[Recorder] Free space is running out (10 MB left in "));
  // What was written is kept and handed over all the same.
  ASSERT_EQ(rig.completed.size(), 1u);
  EXPECT_TRUE(rig.completedAfterStop);
  ASSERT_TRUE(rig.completed[0]);
  const Mp4Facts facts = ProbeMp4(rig.completed[0]->Path());
  ASSERT_TRUE(facts.video && facts.audio);
  // Two seconds at 30 fps: the check after the second one stops the writing, and the pictures of
  // the third second are not in the file.
  EXPECT_EQ(facts.video->packets, 60);
  EXPECT_LE(facts.audio->seconds, 2.05);
  EXPECT_EQ(DecodeFrameNumbers(rig.completed[0]->Path()).size(), 60u);
}

// Wraps the real writer; holds the worker in its first picture until the gate opens.
class GatedWriter : public TakeWriter {
 public:
  // Lets two threads meet: the worker sets `entered` and waits for `open`, the test waits for
  // `entered` and sets `open`. Both flags are guarded by `mutex`, and the one condition variable
  // serves both directions, so each wait needs its own predicate.
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
  };

  GatedWriter(std::unique_ptr<TakeWriter> inner, std::shared_ptr<Gate> gate)
      : inner_(std::move(inner)), gate_(std::move(gate)) {}

  bool WriteVideo(std::span<const std::uint8_t> rgba, std::int64_t index, std::string* error) override {
    // The wait releases the mutex, so the test can take it to look at `entered` or set `open`.
    // Once the gate is open the predicate holds at once and later pictures pass without a stop.
    std::unique_lock lock(gate_->mutex);
    gate_->entered = true;
    gate_->changed.notify_all();
    gate_->changed.wait(lock, [&] { return gate_->open; });
    // The picture is written without the lock, so the encoding does not hold up anyone who wants
    // the gate.
    lock.unlock();
    return inner_->WriteVideo(rgba, index, error);
  }
  bool RepeatVideo(std::int64_t index, std::string* error) override {
    return inner_->RepeatVideo(index, error);
  }
  bool WriteAudio(std::span<const float> samples, std::string* error) override {
    return inner_->WriteAudio(samples, error);
  }
  bool Finish(std::string* error) override { return inner_->Finish(error); }
  std::uint64_t BytesWritten() const override { return inner_->BytesWritten(); }

 private:
  std::unique_ptr<TakeWriter> inner_;
  std::shared_ptr<Gate> gate_;
};

// A writer whose file system fails every picture.
class FailingWriter : public TakeWriter {
 public:
  explicit FailingWriter(std::unique_ptr<TakeWriter> inner) : inner_(std::move(inner)) {}

  // Never reaches the inner writer, so the file gets no picture, while sound and the finish still
  // go through. That leaves a file which exists but has nothing to play.
  bool WriteVideo(std::span<const std::uint8_t>, std::int64_t, std::string* error) override {
    *error = "No space left on device";
    return false;
  }
  // Repeats fail in the same way; the empty span is harmless because the pixels are not looked at.
  bool RepeatVideo(std::int64_t index, std::string* error) override { return WriteVideo({}, index, error); }
  bool WriteAudio(std::span<const float> samples, std::string* error) override {
    return inner_->WriteAudio(samples, error);
  }
  bool Finish(std::string* error) override { return inner_->Finish(error); }
  std::uint64_t BytesWritten() const override { return inner_->BytesWritten(); }

 private:
  std::unique_ptr<TakeWriter> inner_;
};

TEST(RecorderTest, ATakeWithNothingPlayableCompletesWithoutAFileAndLeavesNothingBehind) {
  RecorderRig rig;
  rig.recorder->SetWriterFactory(
      [](const TakeSettings& settings, const std::filesystem::path& file, std::string* error) {
        std::unique_ptr<TakeWriter> inner = Mp4FragmentWriter::Open(settings, file, error);
        // A null writer is passed on as it is, so a failed Open() still counts as a start that
        // failed, with the error it has set.
        return inner ? std::make_unique<FailingWriter>(std::move(inner)) : nullptr;
      });
  const Engine::AsyncOp<> start = rig.Start();
  rig.Step(20);
  const Engine::AsyncOp<> stop = rig.Stop();
  EXPECT_TRUE(start.Succeeded());
  EXPECT_EQ(Message(stop.Fault()), "Writing the recording failed, it ends here: No space left on device");
  // The event still comes, exactly once, but with a null asset, so whoever listens has to check
  // the pointer before using it.
  EXPECT_EQ(rig.completed, std::vector<std::shared_ptr<MediaAsset>>{nullptr});
  EXPECT_TRUE(rig.completedAfterStop);
  EXPECT_EQ(
      rig.scene.Log().Count("[Recorder] Writing the recording failed, it ends here: No space left on device"),
      1);
  EXPECT_TRUE(LoggedContaining(rig.scene, "[Recorder] The recording was lost: nothing playable: "));
  EXPECT_TRUE(rig.folder.Files().empty());
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
}

TEST(RecorderTest, AnEncoderThatFallsBehindHasFramesDroppedWhileTheEngineGoesOn) {
  RecorderRig rig;
  auto gate = std::make_shared<GatedWriter::Gate>();
  rig.recorder->SetWriterFactory(
      [gate](const TakeSettings& settings, const std::filesystem::path& file, std::string* error) {
        std::unique_ptr<TakeWriter> inner = Mp4FragmentWriter::Open(settings, file, error);
        return inner ? std::make_unique<GatedWriter>(std::move(inner), gate) : nullptr;
      });
  // The gate holds pictures only: the start completes, and the take's time runs, before any is held.
  const Engine::AsyncOp<> start = rig.Start();
  rig.Step();  // picture 0, which the worker takes and is held in
  {
    std::unique_lock lock(gate->mutex);
    // An empty queue says only that the picture was taken out of it. Waiting for `entered` makes
    // sure the worker is held before more pictures arrive; otherwise the counts below would depend
    // on timing. The limit of 20 seconds turns a hang into a failure.
    ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->entered; }));
  }
  // The engine's frames go on: pictures 1 to 4 wait, the others are dropped.
  rig.Step(20, false);
  // Of the 20 new pictures 4 fill the queue and 16 are dropped; with picture 0, in the worker's
  // hands, that makes the 21 frames of the log line. The steps must not wait for the encoder here,
  // as the queue cannot empty while the gate is shut.
  EXPECT_EQ(rig.recorder->QueuedPictures(), static_cast<std::size_t>(Recorder::QueueCapacity));
  EXPECT_EQ(rig.recorder->DroppedFrames(), 16u);
  {
    // Set under the mutex, so the worker cannot miss the change between testing its predicate and
    // going to sleep. It has to come before the stop, which waits for the held picture to be
    // written.
    std::lock_guard lock(gate->mutex);
    gate->open = true;
  }
  gate->changed.notify_all();
  rig.Stop();
  EXPECT_TRUE(start.Succeeded());
  EXPECT_EQ(rig.recorder->DroppedFrames(), 16u);
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] Dropped 16 of 21 frames: the encoder fell behind"), 1);
  ASSERT_EQ(rig.completed.size(), 1u);
  ASSERT_TRUE(rig.completed[0]);
  // The pictures that were queued survive in their order, and no copies are put in for the dropped
  // ones.
  EXPECT_EQ(DecodeFrameNumbers(rig.completed[0]->Path()), (std::vector<int>{0, 1, 2, 3, 4}));
}

// The take's time runs from the frame in which its start completes: what was stepped while the encoder
// was still being opened is not in the file, and a stop N frames later makes exactly N frames, with as
// much sound.
TEST(RecorderTest, ATakeStoppedNFramesAfterItsStartCompletedHoldsNFramesAndAsMuchSound) {
  // Covers the shortest take there is, one just short of a second and one of a second and a half.
  for (const int n : {1, 2, 29, 45}) {
    SCOPED_TRACE("frames " + std::to_string(n));
    RecorderRig rig;
    // Holds the worker in opening the encoder until the gate opens.
    auto gate = std::make_shared<GatedWriter::Gate>();
    // Uses the gate alone, without the writer that goes with it: the worker is held before Open(),
    // so the start cannot complete until the test allows it.
    rig.recorder->SetWriterFactory(
        [gate](const TakeSettings& settings, const std::filesystem::path& file, std::string* error) {
          {
            std::unique_lock lock(gate->mutex);
            gate->entered = true;
            gate->changed.notify_all();
            gate->changed.wait(lock, [&] { return gate->open; });
          }
          return Mp4FragmentWriter::Open(settings, file, error);
        });
    // The rig's Start() cannot be used here: it steps until the start completes, which the closed
    // gate prevents.
    const Engine::AsyncOp<> start = rig.recorder->StartRecording();
    {
      std::unique_lock lock(gate->mutex);
      ASSERT_TRUE(gate->changed.wait_for(lock, std::chrono::seconds(20), [&] { return gate->entered; }));
    }
    rig.Step(10);  // numbers 0 to 9, drawn while the encoder is being opened
    // If the start were done already, the ten steps would belong to the take and the test would
    // show nothing.
    ASSERT_FALSE(start.IsDone());
    {
      std::lock_guard lock(gate->mutex);
      gate->open = true;
    }
    gate->changed.notify_all();
    // Like the rig's Settle(), but with a number drawn in each step, so that the last number tells
    // in which frame the start completed. How many steps that takes depends on the machine.
    for (int i = 0; i < 5000 && !start.IsDone(); ++i) {
      rig.Step();
      if (!start.IsDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(start.Succeeded());
    // The number drawn in the frame the start completed in: the picture of the frame after it is the
    // take's first.
    const int begun = rig.number - 1;
    rig.Step(n);
    const Engine::AsyncOp<> stop = rig.Stop();
    EXPECT_TRUE(stop.Succeeded());
    ASSERT_EQ(rig.completed.size(), 1u);
    ASSERT_TRUE(rig.completed[0]);
    const std::filesystem::path file = rig.completed[0]->Path();
    const Mp4Facts facts = ProbeMp4(file);
    ASSERT_TRUE(facts.video && facts.audio) << facts.error;
    EXPECT_EQ(facts.video->packets, n);
    EXPECT_NEAR(facts.video->seconds, n / 30.0, 1e-3);
    // The sound ends with the video, in whole packets of the audio encoder: its last one may be padded.
    EXPECT_GE(facts.audio->seconds, n / 30.0 - 1e-3);
    // One packet of 1024 samples is the most that padding can add. For n = 1 the video needs 1600
    // samples, which two packets cover with 2048: 42.7 ms, under the limit of 54.6 ms.
    EXPECT_LT(facts.audio->seconds, n / 30.0 + 1024.0 / 48'000.0);
    std::vector<int> expected;
    // With `begun` at 12 and n at 2 the file must hold 13 and 14. The remainder matches the rig,
    // which draws its counter modulo 256.
    for (int k = 1; k <= n; ++k) expected.push_back((begun + k) % 256);
    EXPECT_EQ(DecodeFrameNumbers(file), expected);
    EXPECT_EQ(rig.recorder->DroppedFrames(), 0u);
  }
}

TEST(RecorderTest, ATakeCutOffByTheRecorderGoingIsRecoveredByTheNextOne) {
  RecorderRig rig;
  rig.Start();
  rig.Step(45);
  // Destroys the whole object the recorder sits on in the middle of a take, without a stop. The
  // rig's pointer is cleared next, as it no longer points to anything.
  rig.scene.Scene().DestroyImmediate(rig.recorder->Owner());
  rig.recorder = nullptr;
  const std::vector<std::string> left = rig.folder.Files();
  ASSERT_EQ(left.size(), 1u);
  ASSERT_TRUE(left[0].ends_with(".partial.mp4")) << left[0];
  EXPECT_TRUE(LoggedContaining(rig.scene, "until a recorder recovers it"));
  EXPECT_TRUE(rig.completed.empty());

  // Has neither an input texture nor an audio manager: recovering needs nothing but the cache
  // folder, which must be the same one.
  Recorder& next = rig.scene.Create("Next").AddComponent<Recorder>();
  next.SetCacheDirectory(rig.folder.Path());
  const Engine::AsyncOp<> recovery = next.RecoverTakes();
  ASSERT_TRUE(rig.Settle(recovery));
  EXPECT_TRUE(recovery.Succeeded());
  ASSERT_EQ(next.RecoveredAssets().size(), 1u);
  const std::filesystem::path file = next.RecoveredAssets()[0]->Path();
  // Named so that the user knows it again in the album.
  EXPECT_EQ(file.filename(), RecordingCache::TakeName(left[0]) + "_recovered.mp4");
  // The partial file must be gone once its recovered form exists, or a later recorder would find
  // it again.
  EXPECT_EQ(rig.folder.Files(), std::vector<std::string>{file.filename().string()});
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] Recovered an interrupted recording: " + file.string()), 1);
  const Mp4Facts facts = ProbeMp4(file);
  ASSERT_TRUE(facts.video && facts.audio);
  EXPECT_TRUE(facts.indexFirst);
  EXPECT_FALSE(facts.fragmented);
  // All 45 steps are there although the take was never stopped, so the pictures in hand are
  // written before the recorder is gone.
  EXPECT_EQ(facts.video->packets, 45);
  EXPECT_NEAR(facts.audio->seconds, 1.5, 0.03);
  EXPECT_EQ(DecodeFrameNumbers(file).size(), 45u);
  // Asking again, or the first frame asking, does not recover twice.
  rig.scene.Step(2);
  // The repeated request is complete as soon as it is made, without any step, and the list of
  // assets does not grow.
  EXPECT_TRUE(next.RecoverTakes().IsDone());
  EXPECT_EQ(next.RecoveredAssets().size(), 1u);
}

// Finished takes stay in the cache for a day, ten at most: the recovery at the start and every
// finished take remove the rest. Fragments, files being finished and recovered takes waiting for their
// save are never removed, however old; the recovered ones are offered with those recovered now.
TEST(RecorderTest, OldFinishedTakesLeaveTheCacheWhileRecoveredOnesAreOffered) {
  RecorderRig rig;
  const std::filesystem::path cache = rig.folder.Path();
  std::filesystem::create_directories(cache);
  // The content is no video, which is enough here because these files are kept, removed or offered
  // without being played. Their age is set through the time of last writing.
  const auto write = [&](const std::string& name, std::chrono::minutes age) {
    WriteBytes(cache / name, "a take");
    std::filesystem::last_write_time(cache / name, std::filesystem::file_time_type::clock::now() - age);
  };
  constexpr std::chrono::minutes kTwoDays{48 * 60};
  std::vector<std::string> fresh;
  // Fills the cache exactly to its limit with takes one to ten minutes old, the oldest last. Their
  // names say the year 2000, yet they must stay, so the age goes by the file's time and not by its
  // name.
  for (int minutes = 1; minutes <= static_cast<int>(Recorder::CachedTakesKept); ++minutes) {
    fresh.push_back(fmt::format("Solvey_20000101_0000{:02}.mp4", minutes));
    write(fresh.back(), std::chrono::minutes(minutes));
  }
  // The one file of the five kinds here that may go: a finished take, too old. The three after it
  // are just as old but protected by what their names say they are.
  write("Solvey_19990101_000000.mp4", kTwoDays);
  write("Solvey_19990101_000001_recovered.mp4", kTwoDays);
  write("Solvey_19990101_000002.finishing.mp4", kTwoDays);
  write("Solvey_19990101_000003.partial.mp4", kTwoDays);
  FileLock stillWritten;  // by another recorder: not recovered either
  // The lock is held until the end of the test, so neither the recovery nor the clean-up after the
  // new take may touch this file.
  ASSERT_TRUE(stillWritten.TryLock(cache / "Solvey_19990101_000003.partial.mp4"));
  const std::vector<std::string> kept = {"Solvey_19990101_000001_recovered.mp4",
                                         "Solvey_19990101_000002.finishing.mp4",
                                         "Solvey_19990101_000003.partial.mp4"};

  const Engine::AsyncOp<> recovery = rig.recorder->RecoverTakes();
  ASSERT_TRUE(rig.Settle(recovery));
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), fresh.begin(), fresh.end());
  // Files() returns its names sorted, so the expected list has to be sorted too.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rig.folder.Files(), expected);
  EXPECT_EQ(rig.scene.Log().Count("[Recorder] Removed 1 old recordings from the cache"), 1);
  ASSERT_EQ(rig.recorder->RecoveredAssets().size(), 1u);
  EXPECT_EQ(rig.recorder->RecoveredAssets()[0]->Path(), cache / "Solvey_19990101_000001_recovered.mp4");

  // The new take makes eleven: the oldest fresh one goes.
  const std::filesystem::path take = rig.Record(3);
  ASSERT_FALSE(take.empty());
  // The clean-up may still be running when the take is handed over, so the test steps until its
  // log line appears. The text is the same as the first time, hence the count of 2.
  ASSERT_TRUE(rig.Settle(
      [&] { return rig.scene.Log().Count("[Recorder] Removed 1 old recordings from the cache") == 2; }));
  expected = kept;
  // Leaves out the last of the fresh takes, the one ten minutes old.
  expected.insert(expected.end(), fresh.begin(), fresh.end() - 1);
  expected.push_back(take.filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rig.folder.Files(), expected);
}

// A pause leaves out what the engine showed meanwhile, and the file runs on from where it began; a stop
// while paused ends the take there.
TEST(RecorderTest, APausedTakeRecordsNothingUntilItsResumeAndRunsOnWithoutAGap) {
  struct Case {
    const char* name;
    bool resume;
    int framesAfter;
  };
  for (const Case& c : {Case{"resumed", true, 30}, Case{"stopped while paused", false, 0}}) {
    SCOPED_TRACE(c.name);
    RecorderRig rig;
    EXPECT_FALSE(rig.recorder->PauseRecording()) << "idle";
    ASSERT_TRUE(rig.Start().Succeeded());
    // Start() draws nothing, so the counter is still 0 and `begun` is -1: the take's first picture
    // is number 0.
    const int begun = rig.number - 1;
    rig.Step(30);
    EXPECT_FALSE(rig.recorder->ResumeRecording()) << "not paused";
    ASSERT_TRUE(rig.recorder->PauseRecording());
    EXPECT_FALSE(rig.recorder->PauseRecording()) << "already paused";
    EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Paused);
    // The feed may still hold sound from before the pause. The recorder can take it out during the
    // pause, but nothing may be added, so the check below is an upper bound.
    const std::size_t inHand = rig.audio->Feed()->Available();
    rig.Step(45);
    // The tone of the pause is not the take's: the feed took none of it.
    EXPECT_LE(rig.audio->Feed()->Available(), inHand);
    if (c.resume) {
      ASSERT_TRUE(rig.recorder->ResumeRecording());
      EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
      rig.Step(c.framesAfter);
    }
    EXPECT_TRUE(rig.Stop().Succeeded());
    EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
    ASSERT_EQ(rig.completed.size(), 1u);
    ASSERT_TRUE(rig.completed[0]);
    const std::filesystem::path file = rig.completed[0]->Path();
    const int frames = 30 + c.framesAfter;
    const Mp4Facts facts = ProbeMp4(file);
    ASSERT_TRUE(facts.video && facts.audio) << facts.error;
    // The 45 steps of the pause, a second and a half, must not count towards the length: 2 seconds
    // when resumed, 1 second when stopped while paused.
    EXPECT_NEAR(facts.video->seconds, frames / 30.0, 1e-3);
    EXPECT_GE(facts.audio->seconds, frames / 30.0 - 1e-3);
    EXPECT_LT(facts.audio->seconds, frames / 30.0 + 1024.0 / 48'000.0);
    std::vector<int> expected;
    for (int k = 1; k <= 30; ++k) expected.push_back((begun + k) % 256);
    // Numbers went on being drawn during the pause, so after 0 to 29 the file continues with 75
    // and not with 30.
    for (int k = 1; k <= c.framesAfter; ++k) expected.push_back((begun + 30 + 45 + k) % 256);
    EXPECT_EQ(DecodeFrameNumbers(file), expected);
    // The tone runs on through the pause: the sound has no silent stretch where the pause was.
    const std::vector<double> loudness = DecodeLoudness(file, 0.1);
    ASSERT_FALSE(loudness.empty());
    // Leaves out the first windows and the last one, which may be incomplete. The joint at 1.0 s
    // lies between windows 9 and 10, so silence slipped in there would be found.
    for (std::size_t w = 3; w + 1 < loudness.size(); ++w) EXPECT_GT(loudness[w], 0.1) << "window " << w;
    EXPECT_EQ(rig.scene.Log().Count("[Recorder] Recording paused"), 1);
    EXPECT_EQ(rig.scene.Log().Count("[Recorder] Recording resumed"), c.resume ? 1 : 0);
  }
}

// The feed is held for the paused take alone: an input its owner restarts meanwhile stays kept out, and a
// recorder that goes while paused lets the input's sound in again.
TEST(RecorderTest, TheSoundFeedIsHeldForAPausedTakeOnly) {
  RecorderRig rig;
  ASSERT_TRUE(rig.Start().Succeeded());
  rig.Step(30);
  ASSERT_TRUE(rig.recorder->PauseRecording());
  // Restarting the input while the take is paused must not open the feed again; after 45 more
  // steps it still has to be empty.
  ASSERT_TRUE(rig.audio->StartRunning());
  rig.Step(45);
  EXPECT_EQ(rig.audio->Feed()->Available(), 0u);

  // Removes the recorder component alone, so the audio manager on the same object lives on and can
  // be checked afterwards.
  Engine::DestroyImmediate(*rig.recorder);
  rig.recorder = nullptr;
  // Makes sure the input runs, whatever the recorder did to it on going, so that an empty feed
  // below could come only from a hold left behind.
  ASSERT_TRUE(rig.audio->StartRunning());
  rig.scene.Step();
  EXPECT_GT(rig.audio->Feed()->Available(), 0u);
}

// The clock went back since the takes in the cache were written: they look newer than the one just
// finished, which is the user's to review and must stay; the oldest of the others goes in its place.
TEST(RecorderTest, ATakeJustFinishedStaysWhenTheCachedOnesLookNewer) {
  RecorderRig rig;
  const std::filesystem::path cache = rig.folder.Path();
  std::filesystem::create_directories(cache);
  std::vector<std::string> cached;
  for (int minutes = 1; minutes <= static_cast<int>(Recorder::CachedTakesKept); ++minutes) {
    cached.push_back(fmt::format("Solvey_20300101_0000{:02}.mp4", minutes));
    WriteBytes(cache / cached.back(), "a take");
    // Written one to ten minutes in the future, so the first of the list is the oldest of the
    // cached ones and a take finished now looks older than all of them.
    std::filesystem::last_write_time(
        cache / cached.back(), std::filesystem::file_time_type::clock::now() + std::chrono::minutes(minutes));
  }
  // Ten files are within the limit, so this recovery removes none. Settling it first keeps its
  // clean-up apart from the one the take brings about, on which the count of 1 below relies.
  ASSERT_TRUE(rig.Settle(rig.recorder->RecoverTakes()));

  const std::filesystem::path take = rig.Record(3);
  ASSERT_FALSE(take.empty());
  ASSERT_TRUE(rig.Settle(
      [&] { return rig.scene.Log().Count("[Recorder] Removed 1 old recordings from the cache") == 1; }));
  // The first cached take goes. By time alone it would have been the new take, the oldest of the
  // eleven.
  std::vector<std::string> expected(cached.begin() + 1, cached.end());
  expected.push_back(take.filename().string());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(rig.folder.Files(), expected);
}

}  // namespace
}  // namespace Platform
