/*
 * Runs RecordingManager inside a RecordingRig, whose scene moves on frame by frame, and checks
 * what can be seen from outside: events, callbacks, log lines, the lamp, the time label and the
 * finished MP4 file. The usual path is to start the camera, set the duration and options, start a
 * take, let time run, stop or abort, and settle until the result is reported. The recorder
 * finishes on its own schedule, so tests that read a file also wait for the take to arrive.
 * Platform, identifier, frame rate and permissions are set through static calls, outside the rig.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Application.h"
#include "engine/core/Event.h"
#include "platform/camera/CameraTypes.h"
#include "platform/permissions/Permissions.h"
#include "platform/recorder/Mp4FragmentWriter.h"
#include "platform/recorder/TakeWriter.h"
#include "tests/app/Common/Scripts/Managers/RecordingRig.h"
#include "tests/platform/recorder/Mp4Probe.h"

namespace RecordingTesting {
namespace {

using Platform::AudioMode;
using Platform::FlashMode;
using Platform::RecorderStatus;

// Frame length on which the time tolerances rest, about 0.033 s. The tests that set frameSeconds
// to 1/240 use a tolerance of 1.5 / 240 instead.
constexpr double kFrame = 1.0 / 30.0;
// A time measured in whole frames may land one frame late (the clock adds up in binary fractions).
constexpr double kFrameSlack = 1.5 * kFrame;

// Appears once the countdown is over, so its absence shows that the recorder has not been asked to
// start.
const std::string kRequested = "[RecordingManager] Requesting record start:";
// This line is counted, not just looked for, because the pause test must tell no stop, one stop
// and a repeated stop apart.
const std::string kStopLine = "[RecordingManager] StopRecording";

// The real writer, except that ending the file fails, as when the card is pulled out at the end.
class UnfinishableWriter : public Platform::TakeWriter {
 public:
  // Takes ownership of the inner writer, which must not be null: the forwarding calls use it
  // without a check.
  explicit UnfinishableWriter(std::unique_ptr<Platform::TakeWriter> inner) : inner_(std::move(inner)) {}

  bool WriteVideo(std::span<const std::uint8_t> rgba, std::int64_t index, std::string* error) override {
    return inner_->WriteVideo(rgba, index, error);
  }
  bool RepeatVideo(std::int64_t index, std::string* error) override {
    return inner_->RepeatVideo(index, error);
  }
  bool WriteAudio(std::span<const float> samples, std::string* error) override {
    return inner_->WriteAudio(samples, error);
  }
  // The inner writer's Finish is not called, so the pictures and sound are written but the file is
  // not ended. The error text is stored without a null check, so the caller has to pass a string.
  bool Finish(std::string* error) override {
    *error = "the card was pulled out";
    return false;
  }
  std::uint64_t BytesWritten() const override { return inner_->BytesWritten(); }

 private:
  std::unique_ptr<Platform::TakeWriter> inner_;
};

// The audio flag is derived from the mode the recorder already has: None gives false, the two
// other modes give true. The mode itself must come through creation unchanged, while the size,
// rates and action are set to fixed values.
TEST(RecordingManagerTest, CreationConfiguresTheRecorderAndTakesOverItsAudioMode) {
  for (const auto& [mode, enabled] :
       {std::pair{AudioMode::AudioDevice, true}, std::pair{AudioMode::None, false},
        std::pair{AudioMode::AudioListener, true}}) {
    SCOPED_TRACE(Platform::EnumName(mode));
    RecordingRigOptions options;
    options.audioMode = mode;
    RecordingRig rig(options);
    EXPECT_EQ(rig.recorder->GetResolutionMode(), Platform::ResolutionMode::ScreenSize);
    EXPECT_EQ(rig.recorder->FrameRate(), 30);
    EXPECT_EQ(rig.recorder->VideoBitRate(), 5'000'000);
    EXPECT_EQ(rig.recorder->AudioBitRate(), 64'000);
    EXPECT_EQ(rig.recorder->GetRecordingAction(), Platform::RecordingAction::Custom);
    EXPECT_EQ(rig.recorder->GetAudioMode(), mode);
    EXPECT_EQ(rig.recording->GetIsAudioEnabled(), enabled);
    EXPECT_FALSE(rig.recording->IsRecording());
    EXPECT_FALSE(rig.recording->Stopwatch().IsRunning());
    EXPECT_EQ(rig.recording->GetRecordingMode(), RecordingManager::RecordingMode::Video);
    EXPECT_EQ(rig.recording->GetRecordingDuration(), 20);
    // Outside a recording the label shows the whole duration.
    EXPECT_EQ(rig.recording->GetRecordingTime(), 20.0f);
  }
}

// The listener reads the mode back while it is being called. If the event came before the
// assignment, the first entry would read "2 stored 1", since Photo is 2 and the mode at creation
// is Video, which is 1.
TEST(RecordingManagerTest, TheModeIsStoredBeforeItIsAnnouncedAndPreRecordIsAnnounced) {
  RecordingRig rig;
  std::vector<std::string> heard;
  rig.recording->OnRecordingModeSet.Add([&](RecordingManager::RecordingMode mode) {
    heard.push_back(std::to_string(static_cast<int>(mode)) + " stored " +
                    std::to_string(static_cast<int>(rig.recording->GetRecordingMode())));
  });
  rig.recording->OnPreRecord.Add([&] { heard.push_back("pre-record"); });
  rig.recording->SetRecordingMode(RecordingManager::RecordingMode::Photo);
  rig.recording->PreRecord();
  rig.recording->SetRecordingMode(RecordingManager::RecordingMode::Video);
  EXPECT_EQ(heard, (std::vector<std::string>{"2 stored 2", "pre-record", "1 stored 1"}));
}

TEST(RecordingManagerTest, TheFirstStartRecordsTheEffectOutputAtItsSizeAndLaterStartsKeepTheInput) {
  RecordingRig rig;
  rig.StartCamera();
  Engine::RenderTexture* output = rig.cameraManager->OutputTexture();
  // A duration of 0 means no timed stop, so the test itself decides when the take ends. Many tests
  // below rely on this.
  rig.recording->SetRecordingDuration(0);
  rig.recording->StartRecording(nullptr);
  // No frame is stepped before these checks, so the input texture, the 32 by 32 size and the
  // camera rate must all be set within the call.
  EXPECT_TRUE(rig.LoggedStarting("[RecordingManager] StartRecording, Thread: "));
  EXPECT_EQ(rig.recorder->InputTexture(), output);
  EXPECT_EQ(rig.recorder->GetResolutionMode(), Platform::ResolutionMode::Custom);
  EXPECT_EQ(rig.recorder->CustomWidth(), 32);
  EXPECT_EQ(rig.recorder->CustomHeight(), 32);
  EXPECT_EQ(rig.camera->GetRequestedFrameRate(), Platform::RequestedFrameRate::Fps30);
  // StepUntil returns the time at which the condition held, or a negative value if the limit, here
  // 5 s, ran out first. That is why success is tested as at least 0.
  ASSERT_GE(rig.StepUntil([&] { return rig.Noted("Start"); }, 5.0), 0.0);
  rig.Run(0.5);
  ASSERT_TRUE(rig.StopAndSettle());
  ASSERT_TRUE(rig.takes.back());
  const Platform::Mp4Facts facts = Platform::ProbeMp4(rig.takes.back()->Path());
  ASSERT_TRUE(facts.video) << facts.error;
  EXPECT_EQ(facts.video->width, 32);
  EXPECT_EQ(facts.video->height, 32);

  // The recorder keeps a pointer to this local texture, so the start that uses it is aborted and
  // settled before the test returns.
  Engine::RenderTexture other(16, 16);
  other.Create();
  rig.recorder->SetInputTexture(&other);
  rig.recording->StartRecording(nullptr);
  EXPECT_EQ(rig.recorder->InputTexture(), &other);
  rig.recording->AbortRecording(nullptr);
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Abort"); }));
}

// With a counter of 3 the counts come at 0, 1 and 2 s and the request at about 3 s. With 0 there
// are no counts and the request still waits for the next frame.
TEST(RecordingManagerTest, ACountdownCountsWholeSecondsAndTheStartIsRequestedAtTheEndOfAFrameAfterIt) {
  struct Case {
    int counter;
    std::vector<std::string> counts;
  };
  for (const Case& c : {Case{0, {}}, Case{3, {"Counter 3", "Counter 2", "Counter 1"}}}) {
    SCOPED_TRACE(c.counter);
    RecordingRig rig;
    rig.StartCamera();
    rig.recording->SetRecordingDuration(0);
    rig.recording->SetCounter(c.counter);
    std::vector<std::string> counts;
    std::vector<double> countedAt;
    std::vector<bool> recordingWhileCounting;
    // Index of the first event not looked at yet. It is kept between calls of note, so an event is
    // timed once, on the frame where it first shows up.
    std::size_t seen = 0;
    const auto note = [&] {
      for (; seen < rig.events.size(); ++seen) {
        if (!rig.events[seen].starts_with("Counter")) continue;
        counts.push_back(rig.events[seen]);
        countedAt.push_back(rig.Now());
        recordingWhileCounting.push_back(rig.recording->IsRecording());
      }
    };
    const double called = rig.Now();
    rig.recording->StartRecording(nullptr);
    // Catches a count announced within the call itself, before a frame passes. The request must
    // not be in the log at this point, even with a counter of 0.
    note();
    EXPECT_FALSE(rig.Logged(kRequested));
    const double requested = rig.StepUntil(
        [&] {
          note();
          return rig.Logged(kRequested);
        },
        c.counter + 2.0);
    // A negative value here would mean that the request did not come within the counter plus 2 s,
    // which is 5 s for a counter of 3.
    ASSERT_GE(requested, 0.0);
    EXPECT_EQ(counts, c.counts);
    for (std::size_t i = 0; i < countedAt.size(); ++i) {
      // Count i is due i seconds after the call: "Counter 3" at 0, "Counter 2" at 1 and "Counter
      // 1" at 2 s. IsRecording has to stay false through all of them.
      EXPECT_NEAR(countedAt[i] - called, static_cast<double>(i), kFrameSlack) << counts[i];
      EXPECT_FALSE(recordingWhileCounting[i]) << counts[i];
    }
    if (c.counter == 0) {
      // Half a frame of tolerance tells the next frame from both the frame of the call and the one
      // after.
      EXPECT_NEAR(requested - called, kFrame, kFrame / 2);
    } else {
      // The last count also stands for a full second. One more frame is allowed on top of the
      // usual slack because the request waits for the end of a frame, which makes 2.5 frames in
      // all.
      EXPECT_NEAR(requested - countedAt.back(), 1.0, kFrameSlack + kFrame);
    }
    // IsRecording turns true with the request, before the start is reported. The label's stopwatch
    // therefore runs a little ahead of the reported start.
    EXPECT_TRUE(rig.recording->IsRecording());
    EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
    ASSERT_GE(rig.StepUntil([&] { return rig.Noted("Start"); }, 5.0), 0.0);
    EXPECT_TRUE(
        rig.Logged("[RecordingManager] Recording Started with Duration: 0 NewRecorderStatus: Recording"));
    EXPECT_EQ(rig.events.back(), "Start Success");
    ASSERT_TRUE(rig.StopAndSettle());
  }
}

// How the timed part of a take ends: when the recorder stop is asked for (the recorder then ends the
// tone it records) and when the light burns, counted from the reported start.
struct TimedCase {
  const char* name;
  int duration;
  bool signal;
  bool torch;
  bool flash;
  // The light must stay off for a camera that counts as user facing, even if the device has a
  // torch and a flash.
  bool userFacingWithTorch;
  double stopAfter;  // -1: no timed stop
  bool torchLit;     // the torch burns the second before the stop
  bool flashLit;     // the flash does, where there is no torch
};

class RecordingManagerTimedStopTest : public ::testing::TestWithParam<TimedCase> {};

// The end of the microphone serves as the sign that the recorder stop was asked for. With a
// duration of 2 and the signal on, the light should come on at 1 s and go out at 2 s, together
// with the microphone.
TEST_P(RecordingManagerTimedStopTest, TheTimedStopAndTheLightFollowTheDurationAndTheSignal) {
  const TimedCase c = GetParam();
  RecordingRigOptions options;
  options.camera.torch = c.torch;
  options.camera.flash = c.flash;
  // Only a back camera is offered while a user camera is preferred. The device thus keeps its
  // torch although IsCameraUserFacing is true, which shows that the light follows that answer and
  // not just what the device can do.
  if (c.userFacingWithTorch) {
    options.backCameraOnly = true;
    options.facing = Platform::FacingRequest::PreferUser;
  }
  RecordingRig rig(options);
  rig.StartCamera();
  ASSERT_EQ(rig.cameraManager->IsCameraUserFacing(), c.userFacingWithTorch);
  rig.recording->SetUseFlashlightSignal(c.signal);
  rig.recording->SetRecordingDuration(c.duration);
  ASSERT_TRUE(rig.Start());
  const double started = rig.Now();
  EXPECT_TRUE(rig.audio->IsRunning());
  EXPECT_TRUE(rig.Logged("[RecordingManager] Recording Started with Duration: " + std::to_string(c.duration) +
                         " NewRecorderStatus: Recording"));

  // -1 means not seen yet. Both times are set once: the first frame with light, then the first
  // dark frame after it.
  double litAt = -1.0;
  double darkAt = -1.0;
  const auto lit = [&] {
    return rig.Device().TorchLevel() > 0.0f || rig.Device().GetFlashMode() == FlashMode::On;
  };
  // Kept apart from lit because the cases also say which lamp may burn: the torch is preferred and
  // the flash stands in where there is no torch.
  bool torchSeen = false;
  bool flashSeen = false;
  // A stop due at 2 s gets 3 s to happen. Where no stop is expected the test watches for 4 s, long
  // enough to outlast the duration of 1 and to bring an upward counting label past 3.9.
  const double wait = c.stopAfter >= 0.0 ? c.stopAfter + 1.0 : 4.0;
  const double stoppedAt = rig.StepUntil(
      [&] {
        // The lamps are sampled before the microphone is checked, so the frame on which the
        // recording stops still counts for darkAt.
        torchSeen = torchSeen || rig.Device().TorchLevel() > 0.0f;
        flashSeen = flashSeen || rig.Device().GetFlashMode() == FlashMode::On;
        if (litAt < 0.0 && lit()) litAt = rig.Now();
        if (litAt >= 0.0 && darkAt < 0.0 && !lit()) darkAt = rig.Now();
        return !rig.audio->IsRunning();
      },
      wait);
  EXPECT_EQ(torchSeen, c.torchLit);
  EXPECT_EQ(flashSeen, c.flashLit);
  // The coroutine's line must appear exactly in the cases where a lamp burns, so a signal that
  // cannot be shown leaves no trace in the log.
  EXPECT_EQ(rig.LoggedStarting("[Flashlight] StopRecordCoroutine"), c.torchLit || c.flashLit);
  if (c.stopAfter < 0.0) {
    EXPECT_LT(stoppedAt, 0.0) << "a timed stop after " << stoppedAt - started << " s";
    EXPECT_EQ(rig.scene.Log().Count(kStopLine), 0);
    EXPECT_TRUE(rig.recording->IsRecording());
    // Without a duration the label counts up with the stopwatch. With one it counts down and stays
    // at 0: a duration of 1 after 4 s gives 0, not -3.
    const float expected =
        c.duration <= 0 ? static_cast<float>(rig.recording->Stopwatch().ElapsedSeconds()) : 0.0f;
    EXPECT_EQ(rig.recording->GetRecordingTime(), expected);
    if (c.duration <= 0) {
      EXPECT_GT(rig.recording->GetRecordingTime(), 3.9f);
    }
    // Nothing else ends these takes, so they are stopped here before the rig goes.
    ASSERT_TRUE(rig.StopAndSettle());
    return;
  }
  ASSERT_GE(stoppedAt, 0.0);
  // The slack is doubled to three frames, 0.1 s, because with the signal two waits follow each
  // other, the one up to the light and the light itself, and each may end late.
  EXPECT_NEAR(stoppedAt - started, c.stopAfter, 2 * kFrameSlack);
  if (c.torchLit || c.flashLit) {
    // The interval is left at its default of one second, so the light is due at the stop time less
    // 1.
    EXPECT_NEAR(litAt - started, c.stopAfter - 1.0, kFrameSlack);
    ASSERT_GE(darkAt, 0.0);
    EXPECT_NEAR(stoppedAt, darkAt, kFrameSlack);
  }
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Stop"); }));
  EXPECT_EQ(rig.events.back(), "Stop Success");
  EXPECT_FALSE(lit());
}

// A timed stop needs a duration above 0 and, with the signal on, above the one second interval. So
// 2 stops after 2 s, 1 with the signal does not stop by itself, and 0 and -3 both mean an open
// end. In the iOS test further down, 1 without the signal does stop after 1 s.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingManagerTimedStopTest,
    ::testing::Values(TimedCase{"NoSignal", 2, false, true, true, false, 2.0, false, false},
                      TimedCase{"Torch", 2, true, true, true, false, 2.0, true, false},
                      TimedCase{"FlashWithoutTorch", 2, true, false, true, false, 2.0, false, true},
                      TimedCase{"NeitherTorchNorFlash", 2, true, false, false, false, 2.0, false, false},
                      TimedCase{"UserFacingCameraWithTorch", 2, true, true, true, true, 2.0, false, false},
                      TimedCase{"DurationNotAboveTheInterval", 1, true, true, true, false, -1.0, false,
                                false},
                      TimedCase{"NoDuration", 0, false, true, true, false, -1.0, false, false},
                      TimedCase{"NegativeDuration", -3, true, true, true, false, -1.0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The whole default take: 20 s with the signal, of which the last second is lit, while the label
// counts down to 0 at the recorder stop.
TEST(RecordingManagerTest, ATwentySecondTakeWithTheSignalIsLitForItsLastSecondAndLastsTwentySeconds) {
  RecordingRig rig;
  rig.StartCamera();
  rig.recording->SetUseFlashlightSignal(true);
  ASSERT_EQ(rig.recording->GetRecordingDuration(), 20);
  ASSERT_TRUE(rig.Start());
  const double started = rig.Now();
  // The label counts from IsRecording, a few frames before the start completes (how many depends on
  // how fast the encoder opens): it shows the duration less that, and runs on from there.
  const float labelAtStart = rig.recording->GetRecordingTime();
  EXPECT_GT(labelAtStart, 19.0f);
  EXPECT_LE(labelAtStart, 20.0f);
  // The limit of 21 s lies past the expected 19, so a late light fails on its time below and not
  // as a missing one.
  const double litAt = rig.StepUntil([&] { return rig.TorchOn(); }, 21.0);
  ASSERT_GE(litAt, 0.0);
  EXPECT_NEAR(litAt - started, 19.0, kFrameSlack);
  // The label must have fallen by the same 19 s: if it showed 19.9 at the reported start, it shows
  // 0.9 here.
  EXPECT_NEAR(rig.recording->GetRecordingTime(), labelAtStart - 19.0f, 0.05f);
  EXPECT_TRUE(rig.audio->IsRunning());
  EXPECT_TRUE(rig.Logged("[Flashlight] StopRecordCoroutine - Inside flash possible, waiting for: 1"));
  const double stoppedAt = rig.StepUntil([&] { return !rig.audio->IsRunning(); }, 2.0);
  ASSERT_GE(stoppedAt, 0.0);
  EXPECT_NEAR(stoppedAt - litAt, 1.0, kFrameSlack);
  EXPECT_FALSE(rig.TorchOn());
  // The label had a head start on the reported start, so it should be at or near 0 by now. The
  // 0.15 s leaves room for about four frames.
  EXPECT_LE(rig.recording->GetRecordingTime(), 0.15f);
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Stop") && !rig.takes.empty(); }));
  EXPECT_EQ(rig.events.back(), "Stop Success");
  ASSERT_TRUE(rig.takes.back());
  const Platform::Mp4Facts facts = Platform::ProbeMp4(rig.takes.back()->Path());
  ASSERT_TRUE(facts.video && facts.audio) << facts.error;
  // Its time runs from the reported start, so the timed stop makes exactly twenty seconds of it.
  EXPECT_EQ(facts.video->packets, 600);
  EXPECT_NEAR(facts.video->seconds, 20.0, 1e-3);
  // Sound and picture may differ in length by at most 0.03 s, a little less than one frame.
  EXPECT_NEAR(facts.audio->seconds, facts.video->seconds, 0.03);
  EXPECT_EQ(rig.player->MediaPath(), rig.takes.back()->Path().string());
}

// With the signal on, StopRecording with a delay of 0 and AbortRecording both put the recorder
// stop off by the interval. An interval of 0.5 also shows that the set value is used and not the
// default of 1.
TEST(RecordingManagerTest, AUserStopAndAnAbortShowTheSignalForItsIntervalBeforeTheRecorderStops) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "stop");
    RecordingRig rig;
    rig.StartCamera();
    rig.recording->SetUseFlashlightSignal(true);
    rig.recording->SetFlashlightIntervalBeforeRecordingEnd(0.5f);
    rig.recording->SetRecordingDuration(0);
    ASSERT_TRUE(rig.Start());
    rig.Run(0.5);
    const double called = rig.Now();
    if (abort) {
      rig.recording->AbortRecording(nullptr);
    } else {
      rig.recording->StopRecording(0.0f, nullptr);
    }
    // No frame is stepped after the call, so the torch has to come on within it and not on the
    // next update.
    EXPECT_TRUE(rig.TorchOn());
    EXPECT_TRUE(rig.Logged("[Flashlight] StopRecordCoroutine - Inside flash possible, waiting for: 0.5"));
    const double stoppedAt = rig.StepUntil([&] { return !rig.audio->IsRunning(); }, 2.0);
    ASSERT_GE(stoppedAt, 0.0);
    EXPECT_NEAR(stoppedAt - called, 0.5, kFrameSlack);
    EXPECT_FALSE(rig.TorchOn());
    ASSERT_TRUE(rig.Settle([&] { return rig.Noted(abort ? "Abort" : "Stop"); }));
  }
}

enum class Ending { UserStop, Pause, Abort };

const char* EndingName(Ending ending) {
  return ending == Ending::UserStop ? "user stop" : ending == Ending::Pause ? "pause" : "abort";
}

// The recorder's frames of a 240 fps take ended by the user, an app pause or an abort, and whether
// the microphone had ended at once.
struct EndedTake {
  // Stays -1 if the start fails, the take does not arrive or the file has no picture track, which
  // the caller's check for more than 0 frames then reports.
  std::int64_t frames = -1;
  bool microphoneEndedAtOnce = false;
};

// Problems are handed back in the result because the fatal ASSERT macros of GoogleTest can only be
// used in functions that return void.
EndedTake EndATake(Engine::RuntimePlatform platform, Ending ending) {
  RecordingRigOptions options;
  // The lead of 0.051 s is only about 1.5 frames at 30 fps, too close to the usual slack. At 240
  // fps it is about 12 frames.
  options.frameSeconds = 1.0 / 240.0;
  RecordingRig rig(options);
  rig.StartCamera();
  // At the engine's rate every frame is a picture, so the stop's moment shows in the frame count.
  rig.recorder->SetFrameRate(240);
  rig.recording->SetRecordingDuration(0);
  // Set before the start, so that the whole take, its stop included, runs under the chosen
  // platform.
  Engine::Application::SetPlatform(platform);
  EndedTake take;
  if (!rig.Start()) return take;
  rig.Run(0.5);
  switch (ending) {
    case Ending::UserStop:
      rig.recording->StopRecording(0.0f, nullptr);
      break;
    case Ending::Pause:
      Engine::Application::PauseChanged().Raise(true);
      break;
    case Ending::Abort:
      rig.recording->AbortRecording(nullptr);
      break;
  }
  // Read straight after the call, with no frame in between. This is what "at once" means in the
  // test below.
  take.microphoneEndedAtOnce = !rig.audio->IsRunning();
  // A pause is reported as a stop, like the user's own, so only the abort waits for a different
  // event.
  const char* event = ending == Ending::Abort ? "Abort" : "Stop";
  const bool settled = rig.Settle([&] { return rig.Noted(event) && !rig.takes.empty(); });
  if (settled && rig.takes.back()) {
    const Platform::Mp4Facts facts = Platform::ProbeMp4(rig.takes.back()->Path());
    if (facts.video) take.frames = facts.video->packets;
  }
  return take;
}

// The same take is made on both platforms and the frame counts are subtracted. What they share,
// the start and the 0.5 s run, cancels out, and what remains is the time the recorder ran on after
// the microphone.
TEST(RecordingManagerTest,
     OnIosAUserStopOrPauseEndsTheMicrophoneFirstAndTheRecorderMomentsLaterAndAnAbortAtOnce) {
  for (const Ending ending : {Ending::UserStop, Ending::Pause, Ending::Abort}) {
    SCOPED_TRACE(EndingName(ending));
    const EndedTake android = EndATake(Engine::RuntimePlatform::Android, ending);
    const EndedTake ios = EndATake(Engine::RuntimePlatform::IPhonePlayer, ending);
    ASSERT_GT(android.frames, 0);
    ASSERT_GT(ios.frames, 0);
    EXPECT_TRUE(ios.microphoneEndedAtOnce);
    // The recorder goes on for the microphone's lead, 0.051 s (12 to 13 frames at 240 fps); an abort
    // has no such step.
    const double lead = ending == Ending::Abort ? 0.0 : 0.051;
    // For a stop or pause a difference of 11 to 13 frames passes: 12 / 240 is 0.050 s, within
    // 0.00625 s of the lead. For an abort the difference may be one frame either way.
    EXPECT_NEAR(static_cast<double>(ios.frames - android.frames) / 240.0, lead, 1.5 / 240.0);
  }
}

// In a timed take the lead is taken out of the duration and not added after it. The microphone
// ends at 0.949 s on iOS and at 1 s on Android, while both files must come out equally long.
TEST(RecordingManagerTest, OnIosATimedStopEndsTheMicrophoneItsLeadBeforeTheRecorder) {
  std::int64_t frames[2] = {-1, -1};
  for (const bool ios : {false, true}) {
    SCOPED_TRACE(ios ? "iOS" : "Android");
    RecordingRigOptions options;
    options.frameSeconds = 1.0 / 240.0;
    RecordingRig rig(options);
    rig.StartCamera();
    rig.recorder->SetFrameRate(240);
    rig.recording->SetRecordingDuration(1);
    Engine::Application::SetPlatform(ios ? Engine::RuntimePlatform::IPhonePlayer
                                         : Engine::RuntimePlatform::Android);
    ASSERT_TRUE(rig.Start());
    const double started = rig.Now();
    const double ended = rig.StepUntil([&] { return !rig.audio->IsRunning(); }, 2.0);
    ASSERT_GE(ended, 0.0);
    EXPECT_NEAR(ended - started, ios ? 1.0 - 0.051 : 1.0, 1.5 / 240.0);
    // The microphone's end does not mean that the recorder is done: its status stays Recording
    // until the stop has completed, on both platforms.
    EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
    ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Stop") && !rig.takes.empty(); }));
    ASSERT_TRUE(rig.takes.back());
    const Platform::Mp4Facts facts = Platform::ProbeMp4(rig.takes.back()->Path());
    ASSERT_TRUE(facts.video) << facts.error;
    // Slot 0 holds the Android count and slot 1 the iOS count, compared after the loop.
    frames[ios ? 1 : 0] = facts.video->packets;
  }
  // The recorder itself stops at the same moment on both.
  EXPECT_NEAR(static_cast<double>(frames[1]), static_cast<double>(frames[0]), 1.0);
}

// The Quorin app records at its own rate, or at 60 when told to, and can raise the camera's rate;
// the others leave the rates alone.
TEST(RecordingManagerTest, OnlyTheQuorinAppSetsTheRecordingFrameRates) {
  struct Case {
    const char* identifier;
    bool force60Fps;
    bool force60Camera;
    int recorderRate;
    int targetRate;
    Platform::RequestedFrameRate cameraRate;
  };
  // The first row turns both switches on for another identifier and expects the preset 25 and 24
  // to survive. The other rows show that the switches work separately: one raises the recorder and
  // target rates to 60, the other the camera rate alone.
  for (const Case& c :
       {Case{"com.vantori.solvey", true, true, 25, 24, Platform::RequestedFrameRate::Fps30},
        Case{"com.vantori.quorin", false, false, 30, 30, Platform::RequestedFrameRate::Fps30},
        Case{"com.vantori.quorin", true, false, 60, 60, Platform::RequestedFrameRate::Fps30},
        Case{"com.vantori.quorin", false, true, 30, 30, Platform::RequestedFrameRate::Fps60}}) {
    SCOPED_TRACE(std::string(c.identifier) + (c.force60Fps ? " 60 fps" : "") +
                 (c.force60Camera ? " 60 camera" : ""));
    RecordingRig rig;
    rig.StartCamera();
    // The identifier and the switches change after the manager was created, so the start has to
    // read them anew.
    Engine::Application::SetIdentifier(c.identifier);
    rig.application->SetForce60FpsApplicationFrameRate(c.force60Fps);
    rig.application->SetForce60DesiredCameraFrameRate(c.force60Camera);
    // Differs from the 30 set at creation, so a start that sets the rate can be told from one that
    // leaves it alone.
    rig.recorder->SetFrameRate(25);
    // A rate no one asks for, so that a start which sets none leaves it.
    Engine::Application::SetTargetFrameRate(24);
    // The rates are checked directly after the call, so they must be set before the recorder has
    // finished starting.
    rig.recording->StartRecording(nullptr);
    EXPECT_EQ(rig.recorder->FrameRate(), c.recorderRate);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), c.targetRate);
    EXPECT_EQ(rig.camera->GetRequestedFrameRate(), c.cameraRate);
    rig.recording->AbortRecording(nullptr);
    ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Abort"); }));
  }
}

TEST(RecordingManagerTest, AnAppPauseStopsARunningRecordingLikeTheUserAndNothingElse) {
  RecordingRig rig;
  rig.StartCamera();
  // With no recording running, neither going into the background nor coming back may ask for a
  // stop.
  Engine::Application::PauseChanged().Raise(true);
  Engine::Application::PauseChanged().Raise(false);
  EXPECT_EQ(rig.scene.Log().Count(kStopLine), 0);

  rig.recording->SetRecordingDuration(0);
  ASSERT_TRUE(rig.Start());
  rig.Run(0.3);
  // Coming back to the app must not stop a running take; the value true is what triggers the stop.
  Engine::Application::PauseChanged().Raise(false);
  EXPECT_EQ(rig.scene.Log().Count(kStopLine), 0);
  // The stop is logged within the event itself, without a frame in between. The resume that
  // follows must not take it back.
  Engine::Application::PauseChanged().Raise(true);
  EXPECT_EQ(rig.scene.Log().Count(kStopLine), 1);
  Engine::Application::PauseChanged().Raise(false);
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Stop") && !rig.takes.empty(); }));
  EXPECT_EQ(rig.events.back(), "Stop Success");
  EXPECT_FALSE(rig.Noted("Abort"));
  EXPECT_FALSE(rig.recording->IsRecording());
  ASSERT_TRUE(rig.takes.back());
  // A take ended by a pause is opened in the player like one the user stopped; an abort would have
  // left the player empty.
  EXPECT_EQ(rig.player->MediaPath(), rig.takes.back()->Path().string());
}

// The recorder has nothing to stop here, yet the caller still gets Success and listeners still get
// their event. The start callback must not be called at all, so the expected order has no entry
// for it.
TEST(RecordingManagerTest, AStopOrAbortDuringTheCountdownEndsItWithoutStartingTheRecorder) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "stop");
    RecordingRig rig;
    rig.StartCamera();
    rig.recording->SetCounter(3);
    std::vector<std::string> order;
    rig.recording->StartRecording([&](StartResult) { order.push_back("start callback"); });
    // 1.2 s lies between the second count at 1 s and the third at 2 s, so exactly two counts have
    // been heard.
    rig.Run(1.2);
    ASSERT_EQ(rig.events, (std::vector<std::string>{"Counter 3", "Counter 2"}));
    const auto callback = [&](StopResult r) {
      order.push_back(std::string("stop callback ") + (r == StopResult::Success ? "Success" : "other"));
      order.push_back(rig.events.back());
    };
    if (abort) {
      rig.recording->AbortRecording(callback);
    } else {
      rig.recording->StopRecording(0.0f, callback);
    }
    // About 1.8 s of the countdown were left, so 4 s would bring "Counter 1" and the start request
    // to light if it were still running.
    rig.Run(4.0);
    // The callback comes first: it still sees the last count as the latest event.
    EXPECT_EQ(order, (std::vector<std::string>{"stop callback Success", "Counter 2"}));
    EXPECT_EQ(rig.events,
              (std::vector<std::string>{"Counter 3", "Counter 2", abort ? "Abort Success" : "Stop Success"}));
    EXPECT_FALSE(rig.Logged(kRequested));
    EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
    EXPECT_FALSE(rig.recording->IsRecording());
    EXPECT_TRUE(rig.takes.empty());
  }
}

// The order at the end of a stop is: effect off, the caller's callback, the OnStopRecording event,
// and only then IsRecording false. Listeners that ask IsRecording during the event depend on this.
TEST(RecordingManagerTest, StopCallbacksAndSubscribersSeeTheRecordingRunningAndItEndsRightAfter) {
  RecordingRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  ASSERT_TRUE(rig.Start());
  rig.Run(0.5);
  // Turned on so that "effect off" in the results proves that the stop switched it off.
  rig.cameraManager->EnableEffect();
  std::vector<std::string> seen;
  const auto describe = [&](const char* who) {
    seen.push_back(std::string(who) + (rig.recording->IsRecording() ? " recording" : " idle") +
                   (rig.module->IsEnabled() ? " effect on" : " effect off"));
  };
  // The token is kept to remove the subscriber at the end, because the lambda refers to locals
  // that go out of scope before the rig.
  const Engine::Event<StopResult>::Token token =
      rig.recording->OnStopRecording.Add([&](StopResult) { describe("subscriber"); });
  rig.recording->StopRecording(0.0f, [&](StopResult) { describe("callback"); });
  EXPECT_TRUE(rig.Logged("RecordingManager - StopRecordingInternal"));
  // Waits for the first entry only and then expects both, so the callback and the event have to
  // come within the same step.
  ASSERT_TRUE(rig.Settle([&] { return !seen.empty(); }));
  EXPECT_EQ(seen,
            (std::vector<std::string>{"callback recording effect off", "subscriber recording effect off"}));
  EXPECT_FALSE(rig.recording->IsRecording());
  EXPECT_FALSE(rig.recording->Stopwatch().IsRunning());
  // Outside a recording the label shows the duration, which is 0 here.
  EXPECT_EQ(rig.recording->GetRecordingTime(), 0.0f);
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  rig.recording->OnStopRecording.Remove(token);
}

// An abort keeps the file on disk but does not offer it: the player and VideoPath stay empty. The
// mark that causes this must be used up by that one take, or the next one would be hidden as well.
TEST(RecordingManagerTest, AnAbortedTakeIsNotOpenedAndTheNextTakeIs) {
  RecordingRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  ASSERT_TRUE(rig.Start());
  rig.Run(0.5);
  std::vector<std::string> order;
  rig.recording->AbortRecording([&](StopResult r) {
    order.push_back(r == StopResult::Success ? "callback Success" : "callback other");
    order.push_back(rig.recording->IsRecording() ? "recording" : "idle");
  });
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Abort") && !rig.takes.empty(); }));
  EXPECT_EQ(order, (std::vector<std::string>{"callback Success", "recording"}));
  EXPECT_EQ(rig.events, (std::vector<std::string>{"Start Success", "Abort Success"}));
  EXPECT_FALSE(rig.recording->IsRecording());
  ASSERT_TRUE(rig.takes.back());
  EXPECT_TRUE(std::filesystem::exists(rig.takes.back()->Path()));
  EXPECT_TRUE(rig.player->MediaPath().empty());
  EXPECT_FALSE(rig.recording->VideoPath().has_value());
  // The completion is logged for an aborted take too, so the manager does hear of it and leaves it
  // unopened by choice.
  EXPECT_TRUE(rig.Logged("Recording Completed, _recorder.recordingAction: Custom Media Asset: " +
                         rig.takes.back()->ToString()));

  // The abort is forgotten once its take is in: the next take the recorder delivers is reviewed, even
  // one the manager did not start.
  const Engine::AsyncOp<> start = rig.recorder->StartRecording();
  ASSERT_TRUE(rig.Settle([&] { return start.IsDone(); }));
  ASSERT_TRUE(start.Succeeded());
  rig.Step(10);
  rig.recorder->StopRecording();
  // This take was started on the recorder directly, so the test waits for the number of takes and
  // not for an event of the manager.
  ASSERT_TRUE(rig.Settle([&] { return rig.takes.size() == 2; }));
  ASSERT_TRUE(rig.takes.back());
  EXPECT_EQ(rig.player->MediaPath(), rig.takes.back()->Path().string());

  const std::filesystem::path next = rig.RecordTake(0.3);
  ASSERT_FALSE(next.empty());
  EXPECT_EQ(rig.player->MediaPath(), next.string());
  EXPECT_TRUE(rig.player->IsPlaying());
  EXPECT_EQ(rig.recording->VideoPath(), next.string());
}

// What a start finds the recorder busy with: a take started on the recorder itself, or the last take's
// stop still finishing its file.
class RecordingManagerBusyTest : public ::testing::TestWithParam<bool> {};

// Both cases reach the same state, a recorder whose status is Recording, by different routes. The
// start must then report Error first and end with an abort that succeeds and leaves the recorder
// idle.
TEST_P(RecordingManagerBusyTest, AStartOnABusyRecorderBecomesAnAbortAndReportsError) {
  const bool stopStillFinishing = GetParam();
  RecordingRig rig;
  rig.StartCamera();
  rig.recording->SetRecordingDuration(0);
  if (stopStillFinishing) {
    ASSERT_TRUE(rig.Start());
    rig.Run(0.3);
    // No frame is stepped after this call, so the recorder is still finishing when the new start
    // arrives.
    rig.recording->StopRecording(0.0f, nullptr);
  } else {
    // The manager's first start would set the input and the size. Here the recorder is started
    // without it, so the test sets them by hand.
    rig.recorder->SetInputTexture(rig.cameraManager->OutputTexture());
    rig.recorder->SetResolutionMode(Platform::ResolutionMode::Custom);
    rig.recorder->SetCustomResolution(32, 32);
    const Engine::AsyncOp<> start = rig.recorder->StartRecording();
    ASSERT_TRUE(rig.Settle([&] { return start.IsDone(); }));
    ASSERT_TRUE(start.Succeeded());
    rig.Step(3);
  }
  ASSERT_EQ(rig.recorder->Status(), RecorderStatus::Recording);
  const int requests = rig.scene.Log().Count(kRequested);
  // One case already has events from its first take, so the later checks look only at what was
  // added from this index on.
  const std::size_t before = rig.events.size();
  std::vector<std::string> order;
  rig.recording->StartRecording([&](StartResult r) {
    order.push_back(r == StartResult::Error ? "callback Error" : "callback other");
    order.push_back(rig.events.size() > before ? rig.events.back() : "no event yet");
  });
  // The refusal and the abort are both logged within the call, before a frame is stepped.
  EXPECT_TRUE(rig.Logged(
      "[RecordingManager][StartRecordCoroutine] Can not start recording since not in idle state / already "
      "recording possibly, state is: Recording"));
  EXPECT_TRUE(rig.Logged("[RecordingManager] AbortRecording"));
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Abort", before); }));
  EXPECT_EQ(order, (std::vector<std::string>{"callback Error", "no event yet"}));
  EXPECT_EQ(
      std::vector<std::string>(rig.events.begin() + static_cast<std::ptrdiff_t>(before), rig.events.end()),
      (std::vector<std::string>{"Start Error", "Abort Success"}));
  // An unchanged count shows that the recorder was not asked to start a second time.
  EXPECT_EQ(rig.scene.Log().Count(kRequested), requests);
  EXPECT_EQ(rig.scene.Log().Count("[ApplicationManager] Handled Start Recording Error"), 1);
  EXPECT_EQ(rig.recorder->Status(), RecorderStatus::Idle);
  EXPECT_FALSE(rig.recording->IsRecording());
  // The take that was stopped by the abort is not offered for review.
  ASSERT_TRUE(rig.Settle([&] { return !rig.takes.empty(); }));
  // This also covers the take the user had already stopped: the abort arrived before its file was
  // ready, so it is kept from the player as well.
  EXPECT_TRUE(rig.player->MediaPath().empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingManagerBusyTest, ::testing::Bool(), [](const auto& info) {
  return info.param ? "StopStillFinishing" : "TakeOnTheRecorder";
});

// A start fault learnt from the worker (too little free space) or refused at the call (no picture to
// record yet): the result is Error, and the recording goes on as a timed one until its stop.
class RecordingManagerStartFaultTest : public ::testing::TestWithParam<bool> {};

// A failed start does not clear IsRecording. The manager goes on as if a take were running, the
// timed stop ends it 2 s after the error was reported, and that stop counts as Success although
// there is no file.
TEST_P(RecordingManagerStartFaultTest, AFaultedStartReportsErrorAndTheTimedStopStillEndsTheRecording) {
  const bool littleSpace = GetParam();
  RecordingRig rig;
  // Without StartCamera there is no output texture to record, which makes the recorder refuse at
  // the call.
  if (littleSpace) {
    rig.StartCamera();
    // Shared and atomic because the probe is called from the recorder's worker while the rig reads
    // the flag; both lambdas hold a share of it.
    auto probed = std::make_shared<std::atomic<bool>>(false);
    rig.recorder->SetFreeSpaceProbe([probed](const std::filesystem::path&) {
      *probed = true;
      // 100 shifted left by 20 bits is 104,857,600 bytes, or 100 MiB, which the recorder must
      // judge too little for a take.
      return std::optional<std::uintmax_t>(100ull << 20);
    });
    rig.noPictureWillBeTaken = [probed] { return probed->load(); };
  }
  rig.recording->SetRecordingDuration(2);
  std::vector<StartResult> results;
  rig.recording->StartRecording([&](StartResult r) { results.push_back(r); });
  ASSERT_GE(rig.StepUntil([&] { return rig.Noted("Start"); }, 5.0), 0.0);
  // The timed stop is measured from this moment, when the error was reported, and not from the
  // call.
  const double reported = rig.Now();
  EXPECT_EQ(results, std::vector<StartResult>{StartResult::Error});
  EXPECT_EQ(rig.events, std::vector<std::string>{"Start Error"});
  EXPECT_TRUE(rig.LoggedStarting(littleSpace
                                     ? "[Recorder] Recording cannot start: not enough free space in "
                                     : "[Recorder] Recording cannot start: there is no input texture"));
  // The fault is framed in the log once it is known, refusals on the spot included.
  EXPECT_TRUE(rig.Logged("==== Exception, Start recording: ==="));
  EXPECT_EQ(rig.scene.Log().Count("[ApplicationManager] Handled Start Recording Error"), 1);
  // The stop line is already there although the stop is 2 s away: the timed stop is asked for,
  // with its delay, as soon as the start result is known.
  EXPECT_EQ(rig.scene.Log().Count(kStopLine), 1);
  EXPECT_TRUE(rig.recording->IsRecording());
  const float label = rig.recording->GetRecordingTime();
  EXPECT_GT(label, 1.5f);
  EXPECT_LT(label, 2.0f);

  const double stopped = rig.StepUntil([&] { return rig.Noted("Stop"); }, 3.0);
  ASSERT_GE(stopped, 0.0);
  EXPECT_NEAR(stopped - reported, 2.0, kFrameSlack);
  EXPECT_EQ(rig.events.back(), "Stop Success");
  EXPECT_FALSE(rig.recording->IsRecording());
  // Once the recording is over the label goes back to the whole duration.
  EXPECT_EQ(rig.recording->GetRecordingTime(), 2.0f);
  EXPECT_TRUE(rig.takes.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecordingManagerStartFaultTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "LittleFreeSpace" : "NoInputTexture"; });

// The error comes from the writer's Finish after an otherwise normal take. The same steps as in a
// good stop must follow: callback, event, effect off and recording ended.
TEST(RecordingManagerTest, AFaultedStopReportsErrorAndStillEndsTheRecording) {
  RecordingRig rig;
  rig.StartCamera();
  // Has to be in place before the start, as the take's writer is made through it.
  rig.makeWriter = [](const Platform::TakeSettings& settings, const std::filesystem::path& file,
                      std::string* error) -> std::unique_ptr<Platform::TakeWriter> {
    std::unique_ptr<Platform::TakeWriter> inner = Platform::Mp4FragmentWriter::Open(settings, file, error);
    // A failed Open is passed on as null along with its error text; wrapping it would give a
    // writer that calls through a null pointer.
    return inner ? std::make_unique<UnfinishableWriter>(std::move(inner)) : nullptr;
  };
  rig.recording->SetRecordingDuration(0);
  ASSERT_TRUE(rig.Start());
  rig.Run(0.5);
  rig.cameraManager->EnableEffect();
  std::vector<std::string> order;
  rig.recording->StopRecording(0.0f, [&](StopResult r) {
    order.push_back(r == StopResult::Error ? "callback Error" : "callback other");
    order.push_back(rig.recording->IsRecording() ? "recording" : "idle");
  });
  // Waits for the event alone, because this test checks the reported result and not a take.
  ASSERT_TRUE(rig.Settle([&] { return rig.Noted("Stop"); }));
  EXPECT_EQ(order, (std::vector<std::string>{"callback Error", "recording"}));
  EXPECT_EQ(rig.events.back(), "Stop Error");
  EXPECT_TRUE(rig.Logged("==== Exception, StopRecording recording: ==="));
  EXPECT_EQ(rig.scene.Log().Count("[ApplicationManager] Handled Stop Recording Error"), 1);
  EXPECT_FALSE(rig.module->IsEnabled());
  EXPECT_FALSE(rig.recording->IsRecording());
  EXPECT_EQ(rig.recording->GetRecordingTime(), 0.0f);
}

// A missing permission at the start switches the mode to None and clears the user's option too,
// while a granted one leaves the mode as the option set it.
TEST(RecordingManagerTest, TheAudioModeFollowsTheUsersOptionAndThePermissionAtEachStart) {
  RecordingRig rig;
  rig.StartCamera();
  // Sets the clock to a known time so that the log lines can be compared in full; 12.5 is exact in
  // binary and prints without rounding.
  rig.scene.Clock().Set(12.5);
  rig.recording->SetAudioEnabled(false);
  EXPECT_TRUE(rig.Logged("SetNew Audio Mode: None atTime: 12.5"));
  EXPECT_FALSE(rig.recording->GetIsAudioEnabled());
  EXPECT_EQ(rig.recorder->GetAudioMode(), AudioMode::None);
  rig.recording->SetAudioEnabled(true);
  EXPECT_TRUE(rig.Logged("SetNew Audio Mode: AudioDevice atTime: 12.5"));
  EXPECT_TRUE(rig.recording->GetIsAudioEnabled());
  EXPECT_EQ(rig.recorder->GetAudioMode(), AudioMode::AudioDevice);
  rig.Step();

  struct Case {
    const char* name;
    bool enabled;
    bool permitted;
    bool audioTrack;
  };
  for (const Case& c : {Case{"granted and enabled", true, true, true},
                        Case{"granted, disabled", false, true, false}, Case{"refused", true, false, false}}) {
    SCOPED_TRACE(c.name);
    // Set anew in each round, since a refused permission turns the option off. It comes before the
    // lines are counted because SetAudioEnabled logs a mode line itself.
    rig.recording->SetAudioEnabled(c.enabled);
    Platform::Permissions::SetAuthorized(kMicrophonePermission, c.permitted);
    const int lines = rig.CountStarting("SetNew Audio Mode: ");
    const int noneLines = rig.CountStarting("SetNew Audio Mode: None atTime: ");
    rig.recording->SetRecordingDuration(0);
    rig.recording->StartRecording(nullptr);
    // A granted permission adds no mode line and a refused one adds exactly one. The next check
    // makes sure that this line names None.
    EXPECT_EQ(rig.CountStarting("SetNew Audio Mode: ") - lines, c.permitted ? 0 : 1);
    EXPECT_EQ(rig.CountStarting("SetNew Audio Mode: None atTime: ") - noneLines, c.permitted ? 0 : 1);
    EXPECT_EQ(rig.recording->GetIsAudioEnabled(), c.enabled && c.permitted);
    EXPECT_EQ(rig.recorder->GetAudioMode(),
              c.enabled && c.permitted ? AudioMode::AudioDevice : AudioMode::None);
    ASSERT_GE(rig.StepUntil([&] { return rig.Noted("Start"); }, 5.0), 0.0);
    rig.Run(0.5);
    // Remembered so that the growth check below proves that the last take is from this round and
    // not an earlier one.
    const std::size_t takes = rig.takes.size();
    ASSERT_TRUE(rig.StopAndSettle());
    ASSERT_GT(rig.takes.size(), takes);
    ASSERT_TRUE(rig.takes.back());
    const Platform::Mp4Facts facts = Platform::ProbeMp4(rig.takes.back()->Path());
    ASSERT_TRUE(facts.video) << facts.error;
    // With the sound off the file must have no audio track at all, not a silent one.
    EXPECT_EQ(facts.audio.has_value(), c.audioTrack);
    Platform::Permissions::Reset();
    // Without this the next round's wait for "Start" would be met at once by the event of this
    // round.
    rig.events.clear();
  }
}

// The recorder outlives the manager and goes on delivering takes, so the manager has to give up
// its subscription when it is destroyed.
TEST(RecordingManagerTest, ADestroyedManagerNoLongerHearsOfTakes) {
  RecordingRig rig;
  rig.StartCamera();
  // No manager is left to prepare the recorder for this take, so input and size are set here.
  rig.recorder->SetInputTexture(rig.cameraManager->OutputTexture());
  rig.recorder->SetResolutionMode(Platform::ResolutionMode::Custom);
  rig.recorder->SetCustomResolution(32, 32);
  rig.scene.Scene().DestroyImmediate(*rig.recording);
  // The object is gone after DestroyImmediate, so the rig's pointer to it must not be left in
  // place.
  rig.recording = nullptr;
  rig.recorder->StartRecording();
  rig.Step(10);
  rig.recorder->StopRecording();
  // The take has to arrive first; otherwise the missing log line below would prove nothing.
  ASSERT_TRUE(rig.Settle([&] { return !rig.takes.empty(); }));
  EXPECT_FALSE(rig.LoggedStarting("Recording Completed"));
  EXPECT_TRUE(rig.player->MediaPath().empty());
}

}  // namespace
}  // namespace RecordingTesting
