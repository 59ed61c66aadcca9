/*
 * Exercises what the recording manager does with its media once a take or photo is done: handing a
 * video to the player, counting down to a photo, and dropping both again. A test drives the
 * manager through the rig, lets simulated time run, then compares the log, the noted events, the
 * panels and the files on disk. Checks placed before the next step pin down what happens at the
 * call itself, and those after a settle or run pin down the outcome. Hooks such as the writer
 * factory have to be set before the take they are meant to change.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "platform/recorder/TakeWriter.h"
#include "tests/app/Common/Scripts/Managers/RecordingMediaFolder.h"

namespace RecordingTesting {
namespace {

// Takes every picture and sound and writes none of it, then cannot end the file: nothing playable
// comes of the take.
class NothingWrittenWriter : public Platform::TakeWriter {
 public:
  bool WriteVideo(std::span<const std::uint8_t>, std::int64_t, std::string*) override { return true; }
  bool RepeatVideo(std::int64_t, std::string*) override { return true; }
  bool WriteAudio(std::span<const float>, std::string*) override { return true; }
  // Writes through the pointer without testing it, so whoever ends the take must pass a real
  // string.
  bool Finish(std::string* error) override {
    *error = "nothing was written";
    return false;
  }
  std::uint64_t BytesWritten() const override { return 0; }
};

using RecordingManagerMediaTest = RecordingMediaFolder;

// The log line, the manager's path and the player's path must all name the same file, which ties
// the three together for one take.
TEST_F(RecordingManagerMediaTest, AFinishedTakeIsKeptAndPlayedForReview) {
  const std::filesystem::path file = Rig().RecordTake(0.3);
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(
      Rig().Logged("Recording Completed, _recorder.recordingAction: Custom Media Asset: " + file.string()));
  EXPECT_EQ(Recording().VideoPath(), file.string());
  EXPECT_EQ(Rig().player->MediaPath(), file.string());
  EXPECT_TRUE(Rig().player->IsPlaying());
  EXPECT_FALSE(Rig().Logged("Failed to open Media, going back to main panel."));
  EXPECT_FALSE(Rig().mainPanel->IsShownOrWillbeShown());
}

TEST_F(RecordingManagerMediaTest, ATakeThePlayerCannotOpenSendsTheUserBackToTheMainPanel) {
  // The hook cuts the file to zero bytes after it was written but before the manager is told of
  // it. The path therefore stays valid while the content cannot be opened. The asset can be null
  // when a take left no file, hence the test.
  Rig().beforeManagerHearsOfTake = [](const std::shared_ptr<Platform::MediaAsset>& asset) {
    if (asset) std::filesystem::resize_file(asset->Path(), 0);
  };
  // Checked beforehand, because the same panel being shown at the end proves something only if it
  // was hidden at the start.
  ASSERT_FALSE(Rig().mainPanel->IsShownOrWillbeShown());
  const std::filesystem::path file = Rig().RecordTake(0.3);
  ASSERT_FALSE(file.empty());
  EXPECT_EQ(Rig().scene.Log().Count("Failed to open Media, going back to main panel."), 1);
  EXPECT_TRUE(Rig().mainPanel->IsShownOrWillbeShown());
  EXPECT_EQ(Recording().VideoPath(), file.string());
  EXPECT_FALSE(Rig().player->IsPlaying());
  // The stop itself went well: the way back is the manager's, not the answer to an error.
  EXPECT_EQ(Rig().events.back(), "Stop Success");
  EXPECT_FALSE(Rig().LoggedStarting("[ApplicationManager]"));
}

TEST_F(RecordingManagerMediaTest, ATakeThatLeftNoFileIsLoggedAndSendsTheUserBackToTheMainPanel) {
  // Replaces the writer before Start, so the take runs normally and fails only when its file is to
  // be ended.
  Rig().makeWriter = [](const Platform::TakeSettings&, const std::filesystem::path&,
                        std::string*) -> std::unique_ptr<Platform::TakeWriter> {
    return std::make_unique<NothingWrittenWriter>();
  };
  Recording().SetRecordingDuration(0);
  ASSERT_TRUE(Rig().Start());
  Rig().Run(0.3);
  ASSERT_TRUE(Rig().StopAndSettle());
  ASSERT_EQ(Rig().takes.back(), nullptr);
  // The completion message is the same as for a kept take, with nothing after the colon where the
  // path would stand.
  EXPECT_TRUE(Rig().Logged("Recording Completed, _recorder.recordingAction: Custom Media Asset: "));
  bool warned = false;
  // Only the prefix of the warning is pinned down, so its wording can change without breaking the
  // test.
  for (const std::string& line : Rig().scene.Log().Lines(Engine::LogLevel::Warning)) {
    warned = warned || line.starts_with("[RecordingManager]");
  }
  EXPECT_TRUE(warned);
  EXPECT_TRUE(Rig().mainPanel->IsShownOrWillbeShown());
  EXPECT_FALSE(Recording().VideoPath().has_value());
  EXPECT_TRUE(Rig().player->MediaPath().empty());
}

TEST_F(RecordingManagerMediaTest, APhotoCountsDownThenHandsTheEffectOutputToTheReview) {
  // Recording a take first gives the manager a video path, so the check right after TakePhoto can
  // show that the call clears it.
  const std::filesystem::path video = Rig().RecordTake(0.3);
  ASSERT_FALSE(video.empty());
  Rig().events.clear();
  Engine::RenderTexture* output = Rig().cameraManager->OutputTexture();
  Rig().cameraManager->EnableEffect();
  Recording().SetCounter(2);
  std::vector<std::string> atEnd;
  const double called = Rig().Now();
  // Runs at the end of the countdown and notes the state at that moment: the effect is already
  // off, but the review has not yet been given the picture. The notes are compared further down,
  // in this order.
  Recording().TakePhoto([&] {
    atEnd.push_back(Rig().module->IsEnabled() ? "effect on" : "effect off");
    atEnd.push_back(Rig().review->PhotoToShowWith() ? "review has it" : "review has none yet");
  });
  EXPECT_FALSE(Recording().VideoPath().has_value());
  EXPECT_EQ(Rig().events, std::vector<std::string>{"Counter 2"});
  bool sameAsOutput = false;
  // The colours are compared inside the condition, in the first step that has a photo, because
  // later steps may draw new content into the output. The time returned is negative if no photo
  // turns up within 4 seconds.
  const double shown = Rig().StepUntil(
      [&] {
        if (!Rig().review->PhotoToShowWith()) return false;
        sameAsOutput = SameColours(*Rig().review->PhotoToShowWith(), *output);
        return true;
      },
      4.0);
  ASSERT_GE(shown, 0.0);
  // A counter of 2 means two seconds, give or take 1.5 / 30 = 0.05, so the photo must appear
  // between 1.95 and 2.05 seconds after the call.
  EXPECT_NEAR(shown - called, 2.0, 1.5 / 30.0);
  // The count is announced at 2 and at 1; there is no event for zero.
  EXPECT_EQ(Rig().events, (std::vector<std::string>{"Counter 2", "Counter 1"}));
  EXPECT_EQ(atEnd, (std::vector<std::string>{"effect off", "review has none yet"}));
  const std::shared_ptr<Engine::Texture2D>& photo = Rig().review->PhotoToShowWith();
  EXPECT_EQ(photo->Format(), Engine::TextureFormat::RGB24);
  EXPECT_EQ(photo->Width(), output->Width());
  EXPECT_EQ(photo->Height(), output->Height());
  EXPECT_TRUE(sameAsOutput);
  // The synthetic room, not a blank.
  EXPECT_NE(photo->GetPixel(0, 0), photo->GetPixel(16, 16));
  EXPECT_EQ(Engine::RenderTexture::Active(), output);
  EXPECT_TRUE(Rig().review->IsShownOrWillbeShown());
  // The manager holds it only once a save or share works on it.
  EXPECT_EQ(Recording().Photo(), nullptr);
  EXPECT_FALSE(Recording().IsRecording());
  EXPECT_EQ(Rig().recorder->Status(), Platform::RecorderStatus::Idle);
  // Still just the take made at the top: the photo went through without a take of its own.
  EXPECT_EQ(Rig().takes.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(video));
}

// Both ways out run on the same manager, so the second pass also shows that a countdown can start
// again after one was stopped.
TEST_F(RecordingManagerMediaTest, AStopOrAbortDuringThePhotoCountdownTakesNoPhoto) {
  for (const bool abort : {false, true}) {
    SCOPED_TRACE(abort ? "abort" : "stop");
    Rig().events.clear();
    Recording().SetCounter(3);
    Recording().TakePhoto(nullptr);
    // With a counter of 3, the announcements come at 0 and 1 seconds, so 1.2 seconds lets "Counter
    // 3" and "Counter 2" through and stops short of "Counter 1".
    Rig().Run(1.2);
    if (abort) {
      Recording().AbortRecording(nullptr);
    } else {
      Recording().StopRecording(0.0f, nullptr);
    }
    // Runs well past the 3 seconds the countdown would have taken, so a photo that was not called
    // off would show up.
    Rig().Run(4.0);
    EXPECT_EQ(Rig().events,
              (std::vector<std::string>{"Counter 3", "Counter 2", abort ? "Abort Success" : "Stop Success"}));
    EXPECT_EQ(Rig().review->PhotoToShowWith(), nullptr);
    EXPECT_FALSE(Rig().review->IsShownOrWillbeShown());
  }
}

TEST_F(RecordingManagerMediaTest, DeleteRemovesTheVideoFileAndDropsThePhoto) {
  const std::filesystem::path video = Rig().RecordTake(0.3);
  ASSERT_FALSE(video.empty());
  const std::shared_ptr<Engine::Texture2D> photo = Photo();
  // Saving makes the manager hold the photo while it keeps the video path, so Delete has both to
  // drop. Waiting for the end line puts the album copy in place first.
  Recording().SavePhoto(photo);
  ASSERT_TRUE(SettleFlow("[RecordingManager] SavePhoto End"));
  ASSERT_EQ(Recording().Photo(), photo);
  ASSERT_TRUE(std::filesystem::exists(video));

  Recording().Delete();
  EXPECT_FALSE(std::filesystem::exists(video));
  EXPECT_FALSE(Recording().VideoPath().has_value());
  EXPECT_EQ(Recording().Photo(), nullptr);
  // What was saved stays in the album.
  EXPECT_EQ(AlbumFilesEndingIn(".jpg"), 1u);
}

TEST_F(RecordingManagerMediaTest, DeleteWithNoVideoAndNoPhotoDoesNothing) {
  const std::filesystem::path video = Rig().RecordTake(0.3);
  ASSERT_FALSE(video.empty());
  Recording().TakePhoto(nullptr);  // clears the video path, leaves the file
  Rig().Step();
  // Counting the log entries around the call shows that Delete is silent when it has nothing to
  // remove.
  const std::size_t entries = Rig().scene.Log().Entries().size();
  Recording().Delete();
  EXPECT_EQ(Rig().scene.Log().Entries().size(), entries);
  EXPECT_TRUE(std::filesystem::exists(video));
  EXPECT_EQ(Recording().Photo(), nullptr);
}

TEST_F(RecordingManagerMediaTest, AStartDropsThePhotoUnderReview) {
  const std::shared_ptr<Engine::Texture2D> photo = Photo();
  // A finished share leaves its photo with the manager, which gives the start below something to
  // drop.
  Recording().SharePhoto(photo);
  ASSERT_TRUE(SettleFlow("[RecordingManager] SharePhoto End"));
  ASSERT_EQ(Recording().Photo(), photo);
  Recording().SetRecordingDuration(0);
  Recording().StartRecording(nullptr);
  EXPECT_EQ(Recording().Photo(), nullptr);
  // Ends the recording just begun and waits for the answer, so the test does not finish with one
  // under way.
  Recording().AbortRecording(nullptr);
  ASSERT_TRUE(Rig().Settle([&] { return Rig().Noted("Abort"); }));
}

}  // namespace
}  // namespace RecordingTesting
