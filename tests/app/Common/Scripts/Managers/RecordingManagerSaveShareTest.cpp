/*
 * Runs the recording manager's save and share flows from start to finish and checks what they
 * leave behind: the log lines in order, the save events, and the files in the album or handed to
 * the share handler. A case pairs a flow with the source it works on; the fixture prepares that
 * source, clears the traces of the preparation, starts the flow and waits for it to settle before
 * anything is checked. The two parameterized suites run the flows with a good and a bad outcome
 * against lists of expected lines. The remaining tests cover which photo is live after a flow, and
 * flows that fault midway.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "engine/core/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"
#include "tests/app/Common/Scripts/Managers/RecordingMediaFolder.h"
#include "tests/platform/media/DecodedImage.h"

namespace RecordingTesting {
namespace {

// The Photo flows take a texture and the Frame flows a render texture, while the Video and Media
// flows take no argument and work on what the manager already holds.
enum class Flow {
  SavePhoto,
  SharePhoto,
  SaveFrame,
  ShareFrame,
  SaveVideo,
  ShareVideo,
  SaveMedia,
  ShareMedia
};

// What the flow works on: a photo handed to it, a frame of the reviewed video, the last take, or a
// photo made live by an earlier share after a take was recorded.
enum class Source { Photo, Frame, Video, PhotoAfterVideo };

// The source does not choose the flow's argument, which follows from the flow alone. It decides
// what is prepared beforehand and what the result is compared with, so the two have to fit:
// SaveMedia yields the take with Source::Video but a picture with Source::PhotoAfterVideo. The
// name becomes part of the test's name, where gtest accepts only letters, digits and underscores.
struct FlowCase {
  const char* name;
  Flow flow;
  Source source;
};

// True for PhotoAfterVideo as well, because the shared photo takes precedence over the take
// recorded before it. The answer selects between a check of the decoded picture and a comparison
// with the video file.
bool IsPhoto(Source source) {
  return source != Source::Video;
}

class RecordingFlowTest : public RecordingMediaFolder {
 protected:
  // Makes the source ready, then starts the flow on it with a fresh log.
  void StartFlow(const FlowCase& c) {
    // A failed assertion in here returns from this method only, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well.
    if (c.source == Source::Video || c.source == Source::PhotoAfterVideo) {
      video_ = Rig().RecordTake(0.3);
      ASSERT_FALSE(video_.empty());
    }
    // The take has to come first and the share second for the photo to end up live. The share must
    // also settle before the log is cleared, or its late lines would mix with those of the flow
    // under test.
    if (c.source == Source::PhotoAfterVideo) {
      Recording().SharePhoto(photo_);
      ASSERT_TRUE(SettleFlow("[RecordingManager] SharePhoto End"));
    }
    // Preparing a source logs lines and may raise events of its own, so the traces are cleared
    // only now. The record of an earlier share goes too; remove() just returns false when there is
    // no such file.
    Rig().events.clear();
    Rig().scene.Log().Clear();
    std::filesystem::remove(Record());
    switch (c.flow) {
      case Flow::SavePhoto:
        Recording().SavePhoto(photo_);
        break;
      case Flow::SharePhoto:
        Recording().SharePhoto(photo_);
        break;
      case Flow::SaveFrame:
        Recording().SavePhoto_FromRecordedVideo(frame_.get());
        break;
      case Flow::ShareFrame:
        Recording().SharePhoto_FromRecordedVideo(frame_.get());
        break;
      case Flow::SaveVideo:
        Recording().SaveVideo();
        break;
      case Flow::ShareVideo:
        Recording().ShareVideo();
        break;
      case Flow::SaveMedia:
        Recording().SaveMedia();
        break;
      case Flow::ShareMedia:
        Recording().ShareMedia();
        break;
    }
  }

  // The picture the flow saved or shared, read back from the JPEG, as it should look.
  void ExpectPicture(const std::filesystem::path& jpeg, Source source) {
    ASSERT_EQ(jpeg.extension(), ".jpg");
    const std::optional<Testing::DecodedImage> image = Testing::DecodedImage::Jpeg(jpeg);
    ASSERT_TRUE(image);
    // The two test pictures differ in size, 20 by 12 against 24 by 16, so a flow that took the
    // wrong source fails here before any colour is compared.
    if (source == Source::Frame) {
      ASSERT_EQ(image->width, 20);
      ASSERT_EQ(image->height, 12);
      // The limits leave room because JPEG is lossy and does not return exact values. An
      // upside-down picture would show white at row 2, with red near 255 instead of below 60.
      EXPECT_LT(image->At(0, 2)[0], 60);  // green above
      EXPECT_GT(image->At(0, 2)[1], 200);
      EXPECT_GT(image->At(0, 9)[0], 200);  // white below
      EXPECT_GT(image->At(0, 9)[2], 200);
    } else {
      ASSERT_EQ(image->width, 24);
      ASSERT_EQ(image->height, 16);
      // Red above and blue below catch a flipped picture and swapped red and blue channels alike,
      // since either would put blue at row 2.
      EXPECT_GT(image->At(12, 2)[0], 200);  // red above
      EXPECT_LT(image->At(12, 2)[2], 60);
      EXPECT_LT(image->At(12, 13)[0], 60);  // blue below
      EXPECT_GT(image->At(12, 13)[2], 200);
    }
  }

  // Shared, because the manager holds on to the photo it is given; the frame is lent as a plain
  // pointer and stays the fixture's. The video path is empty until a case records a take.
  std::shared_ptr<Engine::Texture2D> photo_ = Photo();
  std::unique_ptr<Engine::RenderTexture> frame_ = VideoFrame();
  std::filesystem::path video_;
};

const char* TrueOrFalse(bool value) {
  return value ? "True" : "False";
}

// The last entry has to be the flow's end line, since the test waits for it and measures the
// event's timing against it. Only the frame flow logs the outcome; the others log the same lines
// either way, so a failed save shows in the event alone.
std::vector<std::string> SaveLines(Flow flow, bool saved) {
  switch (flow) {
    case Flow::SavePhoto:
      return {"[RecordingManager] SavePhoto Start", "[RecordingManager] SavePhoto End"};
    case Flow::SaveFrame:
      return {"[RecordingManager] SavePhoto_FromRecordedVideo Start",
              "[RecordingManager] SavePhoto_FromRecordedVideo - 1",
              "[RecordingManager] SavePhoto_FromRecordedVideo - 2",
              "[RecordingManager] SavePhoto_FromRecordedVideo - 3",
              std::string("[RecordingManager] SavePhoto_FromRecordedVideo - 4, success: ") +
                  TrueOrFalse(saved) + " OnMediaSaved Null?:False",
              "[RecordingManager] SavePhoto_FromRecordedVideo - 5",
              "[RecordingManager] SavePhoto_FromRecordedVideo End"};
    case Flow::SaveVideo:
      return {"[RecordingManager] SaveVideo Start", "[RecordingManager] SaveVideo End"};
    default:
      return {"[RecordingManager] SaveMedia Start", "[RecordingManager] SaveMedia End"};
  }
}

// Every save, into the album as it is and into an album that cannot be made (a file is in its place).
class RecordingManagerSaveTest : public RecordingFlowTest,
                                 public ::testing::WithParamInterface<std::tuple<FlowCase, bool>> {};

TEST_P(RecordingManagerSaveTest, ASaveLogsItsStepsAndReportsTheAlbumsAnswerBeforeItsEnd) {
  const auto& [c, albumWritable] = GetParam();
  if (!albumWritable) WriteFile(Album(), "a file where the album should go");
  const std::vector<std::string> expected = SaveLines(c.flow, albumWritable);
  std::vector<std::string> endAtEvent;
  // Notes at the moment of the event whether the end line is already in the log. One entry is
  // added per event, so a save reported twice would fail the comparison below too.
  Recording().OnMediaSaved.Add([&](bool) {
    endAtEvent.push_back(Rig().Logged(expected.back()) ? "after the end" : "before the end");
  });
  ASSERT_NO_FATAL_FAILURE(StartFlow(c));
  ASSERT_TRUE(SettleFlow(expected.back()));
  // Comparing the whole list checks the order and also catches missing, repeated or extra lines
  // with this prefix.
  EXPECT_EQ(LinesStarting({"[RecordingManager] Save"}), expected);
  EXPECT_EQ(Rig().events, std::vector<std::string>{std::string("MediaSaved ") + TrueOrFalse(albumWritable)});
  EXPECT_EQ(endAtEvent, std::vector<std::string>{"before the end"});
  EXPECT_TRUE(Faults().empty());
  // With the album blocked there is no file to read back, so the checks of the saved file do not
  // apply.
  if (!albumWritable) {
    EXPECT_TRUE(AlbumFiles().empty());
    return;
  }
  const std::vector<std::filesystem::path> saved = AlbumFiles();
  ASSERT_EQ(saved.size(), 1u);
  if (IsPhoto(c.source)) {
    ExpectPicture(saved[0], c.source);
  } else {
    // The take is stored unchanged and can be compared byte for byte, unlike a photo, which is
    // encoded to JPEG on the way.
    EXPECT_EQ(ReadFile(saved[0]), ReadFile(video_));
  }
}

// Five flows times two album states make ten tests.
INSTANTIATE_TEST_SUITE_P(
    Flows, RecordingManagerSaveTest,
    ::testing::Combine(
        ::testing::Values(FlowCase{"SavePhoto", Flow::SavePhoto, Source::Photo},
                          FlowCase{"SavePhotoFromRecordedVideo", Flow::SaveFrame, Source::Frame},
                          FlowCase{"SaveVideo", Flow::SaveVideo, Source::Video},
                          FlowCase{"SaveMediaLivePhoto", Flow::SaveMedia, Source::PhotoAfterVideo},
                          FlowCase{"SaveMediaVideo", Flow::SaveMedia, Source::Video}),
        ::testing::Bool()),
    [](const auto& info) {
      // Names must be unique within the suite, so the failing half gets a suffix: SaveVideo and
      // SaveVideoAlbumBlocked.
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "" : "AlbumBlocked");
    });

// When the sheet is closed, ShareVideo logs an empty receiver but ShareMedia logs
// ReceiverAppIdNull, whether it shares a photo or a take. The two photo flows log no receiver at
// all. As with the saves, the end line comes last.
std::vector<std::string> ShareLines(Flow flow, bool shared) {
  switch (flow) {
    case Flow::SharePhoto:
      return {"[RecordingManager] SharePhoto Start", "[RecordingManager] SharePhoto End"};
    case Flow::ShareFrame:
      return {"[RecordingManager] SharePhoto_FromRecordedVideo Start",
              "[RecordingManager] SharePhoto_FromRecordedVideo Start - 1, photo null?: False",
              "[RecordingManager] SharePhoto_FromRecordedVideo Start - 2",
              "[RecordingManager] SharePhoto_FromRecordedVideo Start - 3",
              "[RecordingManager] SharePhoto_FromRecordedVideo Start - 4",
              "[RecordingManager] SharePhoto_FromRecordedVideo Start - 5",
              "[RecordingManager] SharePhoto_FromRecordedVideo End"};
    case Flow::ShareVideo:
      return {"[RecordingManager] ShareVideo Start",
              std::string("User shared to app: ") + (shared ? kHandlerName : ""),
              "[RecordingManager] ShareVideo End"};
    default:
      return {"[RecordingManager] ShareMedia Start",
              std::string("User shared to app: ") + (shared ? kHandlerName : "ReceiverAppIdNull"),
              "[RecordingManager] ShareMedia End"};
  }
}

// Every share, to an app that takes it and to a share sheet the user closes (the handler fails).
class RecordingManagerShareTest : public RecordingFlowTest,
                                  public ::testing::WithParamInterface<std::tuple<FlowCase, bool>> {};

TEST_P(RecordingManagerShareTest, AShareHandsTheFileOverWithoutAMessageAndNeverReportsASave) {
  const auto& [c, handlerSucceeds] = GetParam();
  // The handler has to be in place before the flow starts. Even the failing one receives the file,
  // so the checks of the arguments below hold for both outcomes.
  UseHandler(handlerSucceeds);
  const std::vector<std::string> expected = ShareLines(c.flow, handlerSucceeds);
  ASSERT_NO_FATAL_FAILURE(StartFlow(c));
  ASSERT_TRUE(SettleFlow(expected.back()));
  EXPECT_EQ(LinesStarting({"[RecordingManager] Share", "User shared to app:"}), expected);
  EXPECT_TRUE(Rig().events.empty());
  EXPECT_TRUE(Faults().empty());
  EXPECT_TRUE(AlbumFiles().empty());
  const std::vector<std::string> arguments = SharedArguments();
  // Exactly one argument means the file's path came alone, with no text beside it.
  ASSERT_EQ(arguments.size(), 1u);
  if (IsPhoto(c.source)) {
    ExpectPicture(arguments[0], c.source);
  } else {
    // The take is handed on as a copy of its own that outlives the take's file.
    EXPECT_EQ(arguments[0], (Platform::MediaAsset::CacheDirectory() / "Shared" / video_.filename()).string());
    // A copy still being written when the flow ended would be shorter than the take.
    EXPECT_EQ(std::filesystem::file_size(arguments[0]), std::filesystem::file_size(video_));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flows, RecordingManagerShareTest,
    ::testing::Combine(
        ::testing::Values(FlowCase{"SharePhoto", Flow::SharePhoto, Source::Photo},
                          FlowCase{"SharePhotoFromRecordedVideo", Flow::ShareFrame, Source::Frame},
                          FlowCase{"ShareVideo", Flow::ShareVideo, Source::Video},
                          FlowCase{"ShareMediaLivePhoto", Flow::ShareMedia, Source::PhotoAfterVideo},
                          FlowCase{"ShareMediaVideo", Flow::ShareMedia, Source::Video}),
        ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "" : "SheetClosed");
    });

using RecordingManagerFlowTest = RecordingFlowTest;

TEST_F(RecordingManagerFlowTest, APhotoFlowWorksOnTheGivenPhotoAndAFrameFlowOnAFreshCopyEachTime) {
  Recording().SavePhoto(photo_);
  // Read before the flow settles: the photo is already live when the call returns. The same goes
  // for the captures below.
  EXPECT_EQ(Recording().Photo(), photo_);
  ASSERT_TRUE(SettleFlow("[RecordingManager] SavePhoto End"));

  Recording().SavePhoto_FromRecordedVideo(frame_.get());
  const std::shared_ptr<Engine::Texture2D> first = Recording().Photo();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, photo_);
  EXPECT_EQ(first->Format(), Engine::TextureFormat::RGB24);
  EXPECT_TRUE(SameColours(*first, *frame_));
  // The capture leaves the frame set as the active render texture.
  EXPECT_EQ(Engine::RenderTexture::Active(), frame_.get());
  ASSERT_TRUE(SettleFlow("[RecordingManager] SavePhoto_FromRecordedVideo End"));

  const Engine::MutablePixelView target = frame_->Target();
  // One changed byte is enough to tell the old capture from the new one. The first capture must
  // keep the old colours, which shows that it has pixels of its own.
  target.data[0] = 7;
  frame_->Changed();
  Recording().SharePhoto_FromRecordedVideo(frame_.get());
  const std::shared_ptr<Engine::Texture2D> second = Recording().Photo();
  ASSERT_NE(second, nullptr);
  // The first capture is still held here, so its address cannot have been reused and a different
  // pointer really means a new texture.
  EXPECT_NE(second, first);
  EXPECT_TRUE(SameColours(*second, *frame_));
  EXPECT_FALSE(SameColours(*first, *frame_));
  ASSERT_TRUE(SettleFlow("[RecordingManager] SharePhoto_FromRecordedVideo End"));

  // The latest capture is the live photo that SaveMedia now saves.
  Recording().SaveMedia();
  ASSERT_TRUE(SettleFlow("[RecordingManager] SaveMedia End"));
  // One file each from SavePhoto, SavePhoto_FromRecordedVideo and SaveMedia; the share in between
  // adds none.
  EXPECT_EQ(AlbumFilesEndingIn(".jpg"), 3u);
}

// A flow on a video that was never recorded: the fault ends it, with no answer of a save.
TEST_F(RecordingManagerFlowTest, AVideoFlowWithoutAVideoLogsTheFaultAndEndsThere) {
  struct Case {
    Flow flow;
    std::string start;
    std::string end;
  };
  for (const Case& c :
       {Case{Flow::SaveVideo, "[RecordingManager] SaveVideo Start", "[RecordingManager] SaveVideo End"},
        Case{Flow::SaveMedia, "[RecordingManager] SaveMedia Start", "[RecordingManager] SaveMedia End"},
        Case{Flow::ShareVideo, "[RecordingManager] ShareVideo Start", "[RecordingManager] ShareVideo End"},
        Case{Flow::ShareMedia, "[RecordingManager] ShareMedia Start", "[RecordingManager] ShareMedia End"}}) {
    SCOPED_TRACE(c.start);
    // Source::Photo makes StartFlow record no take and share no photo, so the manager has neither
    // a video nor a live photo. The log is cleared in every round, which keeps the fault count
    // below at one.
    ASSERT_NO_FATAL_FAILURE(StartFlow(FlowCase{"", c.flow, Source::Photo}));
    // Settling succeeds after a fault as well, without the end line, so that line's absence is
    // checked separately. Checked any earlier, it might merely not have been logged yet.
    ASSERT_TRUE(SettleFlow(c.end));
    EXPECT_TRUE(Rig().Logged(c.start));
    EXPECT_FALSE(Rig().Logged(c.end));
    EXPECT_EQ(Faults().size(), 1u);
    EXPECT_FALSE(Rig().LoggedStarting("User shared to app:"));
    EXPECT_TRUE(Rig().events.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

// A frame flow whose capture fails (no render texture) or whose image cannot be made from the capture
// (an empty render texture): the fault is framed in the log and ends the flow, with no answer.
TEST_F(RecordingManagerFlowTest, AFrameFlowThatFaultsLogsTheFaultInItsFrame) {
  struct Case {
    const char* name;
    bool save;
    bool captured;
  };
  for (const Case& c : {Case{"save, no texture", true, false}, Case{"save, empty texture", true, true},
                        Case{"share, no texture", false, false}, Case{"share, empty texture", false, true}}) {
    SCOPED_TRACE(c.name);
    // These flows do not go through StartFlow, so each round clears the events and the log itself.
    Rig().events.clear();
    Rig().scene.Log().Clear();
    // Declared outside the call so that it outlives the flow, which gets only a plain pointer to
    // it.
    Engine::RenderTexture empty(0, 0);
    Engine::RenderTexture* frame = c.captured ? &empty : nullptr;
    const std::string flow = c.save ? "SavePhoto_FromRecordedVideo" : "SharePhoto_FromRecordedVideo";
    if (c.save) {
      Recording().SavePhoto_FromRecordedVideo(frame);
    } else {
      Recording().SharePhoto_FromRecordedVideo(frame);
    }
    const std::string end = "[RecordingManager] " + flow + " End";
    ASSERT_TRUE(SettleFlow(end));
    EXPECT_TRUE(Rig().Logged("[RecordingManager] " + flow + " Start"));
    EXPECT_FALSE(Rig().Logged(end));
    // The first step line follows a successful capture, so it appears for the empty texture but
    // not for the missing one. The save and share flows word it differently.
    EXPECT_EQ(Rig().LoggedStarting("[RecordingManager] " + flow + (c.save ? " - 1" : " Start - 1")),
              c.captured);
    const std::vector<Engine::LogEntry> entries = Rig().scene.Log().Entries();
    const int framing = Rig().IndexOf("[" + flow + "] Full exception log:");
    // This has to come before the cast: an index of -1 would wrap around, and adding 2 would give
    // 1, which could pass the bounds check below.
    ASSERT_GE(framing, 0);
    ASSERT_LT(static_cast<std::size_t>(framing) + 2, entries.size());
    EXPECT_EQ(entries[static_cast<std::size_t>(framing) + 1].level, Engine::LogLevel::Exception);
    EXPECT_EQ(entries[static_cast<std::size_t>(framing) + 2].text, "====");
    EXPECT_TRUE(Rig().events.empty());
  }
  // Nothing in the loop empties the album or removes the record, so these two checks cover all
  // four rounds.
  EXPECT_TRUE(AlbumFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(Record()));
}

}  // namespace
}  // namespace RecordingTesting
