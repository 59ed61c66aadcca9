#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ImageLoader.h"
#include "tests/platform/recorder/RecorderRig.h"
#include "tests/platform/window/PngImage.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Testing::Quoted;
using Testing::ReadFile;

constexpr double kFrame = 1.0 / 30.0;

// One entry of a scenario's log file: "12.345 LEVEL message" (continuation lines left out).
struct Entry {
  double time = 0.0;
  std::string level;
  std::string text;
};

std::vector<Entry> ReadLog(const fs::path& file) {
  std::vector<Entry> entries;
  std::istringstream lines(ReadFile(file));
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '\t') continue;
    const std::size_t first = line.find(' ');
    const std::size_t second = line.find(' ', first + 1);
    Entry entry;
    entry.time = std::stod(line.substr(0, first));
    entry.level =
        line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    entry.text = second == std::string::npos ? "" : line.substr(second + 1);
    entries.push_back(entry);
  }
  return entries;
}

// The scenario files of this folder, played by the solvey program against the whole app.
class ScenarioFilesTest : public testing::Test {
 protected:
  // Plays tests/scenarios/<name>.json; the program's exit status.
  int Play(const std::string& name) {
    const fs::path scenario = fs::path(SOLVEY_SOURCE_DIR) / "tests/scenarios" / (name + ".json");
    fs::create_directories(folder_.Path() / "data");
    const std::string command = Quoted(solvey_) + " --scenario " + Quoted(scenario) + " --log " +
                                Quoted(Log()) + " --out " + Quoted(folder_.Path()) + " --data-dir " +
                                Quoted(folder_.Path() / "data") + " 2> " + Quoted(folder_.Path() / "err.txt");
    const int status = std::system(command.c_str());
    entries_ = ReadLog(Log());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Log() const { return folder_.Path() / "run.log"; }
  std::string Errors() const { return ReadFile(folder_.Path() / "err.txt"); }

  // The entries whose text is `text`, in order.
  std::vector<const Entry*> All(const std::string& text) const {
    std::vector<const Entry*> found;
    for (const Entry& entry : entries_)
      if (entry.text == text) found.push_back(&entry);
    return found;
  }
  int CountContaining(const std::string& text) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& entry) {
      return entry.text.find(text) != std::string::npos;
    }));
  }
  std::optional<double> TimeOf(const std::string& text) const {
    const auto found = All(text);
    if (found.empty()) return std::nullopt;
    return found.front()->time;
  }
  // Index of the first entry with `text` at or after `from`, or the count of entries.
  std::size_t IndexOf(const std::string& text, std::size_t from = 0) const {
    for (std::size_t i = from; i < entries_.size(); ++i)
      if (entries_[i].text == text) return i;
    return entries_.size();
  }

  // The screenshot the run took against the picture kept from a run that was looked at.
  void ExpectLooksLikeItsReference(const std::string& shot) {
    const auto taken = Testing::PngImage::Load(folder_.Path() / shot);
    // Named after the process, so that suites run side by side keep their own pictures.
    const fs::path kept =
        fs::temp_directory_path() / ("solvey-scenario-" + std::to_string(::getpid()) + "-" + shot);
    ASSERT_TRUE(taken) << shot;
    fs::copy_file(folder_.Path() / shot, kept, fs::copy_options::overwrite_existing);
    const auto reference =
        Testing::PngImage::Load(fs::path(SOLVEY_SOURCE_DIR) / "tests/data/scenarios" / shot);
    ASSERT_TRUE(reference) << "this run's picture: " << kept;
    ASSERT_EQ(taken->width, reference->width);
    ASSERT_EQ(taken->height, reference->height);
    const auto [meanDifference, farOffShare] = taken->DifferenceFrom(*reference);
    EXPECT_LT(meanDifference, 2.0) << "this run's picture: " << kept;
    EXPECT_LE(farOffShare, 0.005) << "this run's picture: " << kept;
  }

  Platform::TestFolder folder_{"scenario-files"};
  std::vector<Entry> entries_;
  const fs::path solvey_ = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
};

// Consent declined once (the terms open, the question is back 0.25 s later), then accepted; the camera
// asked and allowed; the microphone asked and refused; the tutorial to its end; the main panel.
TEST_F(ScenarioFilesTest, FirstStart) {
  ASSERT_EQ(Play("first_start"), 0) << Errors();
  const auto asked = All("RequestCameraPermission - TermsRequestNow:");
  const auto declined = TimeOf("RequestCameraPermission - TermsRequestDone with Result:False");
  const auto opened = TimeOf("https://example.com/solvey/privacy?lang=en");
  ASSERT_EQ(asked.size(), 2u);
  ASSERT_TRUE(declined && opened);
  EXPECT_NEAR(asked.front()->time, 2.0 + kFrame, 0.0006);
  EXPECT_EQ(*opened, *declined);
  EXPECT_GE(asked.back()->time - *declined, 0.25);
  EXPECT_LE(asked.back()->time - *declined, 0.25 + kFrame);
  EXPECT_EQ(All("RequestCameraPermission - TermsRequestDone with Result:True").size(), 1u);
  EXPECT_LT(IndexOf("RequestCameraPermission -- 1.5 - Requesting Now!"), IndexOf("Has not been granted"));
  // Refused, the microphone is not switched on, and the start goes on.
  EXPECT_EQ(CountContaining("SetNew Audio Mode: AudioDevice"), 0);
  const auto playing = TimeOf("[ApplicationManager] PlayTutorialCoroutine - Playing tutorial");
  const auto camera = TimeOf("[ApplicationManager] InitializeCamera");
  ASSERT_TRUE(playing && camera);
  // The whole tutorial video (18 s) was played before the camera started.
  EXPECT_NEAR(*camera - *playing, 18.0, 0.2);
  EXPECT_EQ(All("Subtitle Enable, success?: True").size(), 1u);
  ExpectLooksLikeItsReference("splash.png");
  ExpectLooksLikeItsReference("consent.png");
}

// Consent given and the tutorial seen before: 2 s splash, 0.5 s, one frame, no questions, 0.25 s,
// the camera's start of at least 1 s, 0.5 s, the main panel with the live picture.
TEST_F(ScenarioFilesTest, SecondStart) {
  ASSERT_EQ(Play("second_start"), 0) << Errors();
  const auto continuing = All("Continuing here 2.5666666");
  const auto camera = TimeOf("[ApplicationManager] InitializeCameraCoroutine");
  ASSERT_EQ(continuing.size(), 1u);
  ASSERT_TRUE(camera);
  EXPECT_NEAR(continuing.front()->time, kFrame + 2.0 + 0.5 + kFrame, 0.0006);
  EXPECT_NEAR(*camera - continuing.front()->time, 0.25, kFrame);
  // Allowed before, the microphone is switched on for recordings.
  EXPECT_EQ(CountContaining("SetNew Audio Mode: AudioDevice"), 1);
  ExpectLooksLikeItsReference("main.png");
}

// Refused for ever: both log lines, the alert, the settings page, the camera switched on there, and the
// start goes on once the user is back.
TEST_F(ScenarioFilesTest, CameraDeniedForever) {
  ASSERT_EQ(Play("camera_denied_forever"), 0) << Errors();
  const std::size_t dontAsk =
      IndexOf("RequestCameraPermission - ShowCameraPermissionDeniedAlert_DontAskAgain");
  ASSERT_LT(dontAsk + 1, entries_.size());
  EXPECT_EQ(entries_[dontAsk + 1].text, "RequestCameraPermission - ShowCameraPermissionDeniedAlert");
  const std::size_t opened = IndexOf("[AppSettings] Opened the settings of com.vantori.solvey", dontAsk);
  const std::size_t closed = IndexOf("[AppSettings] Closed", opened);
  ASSERT_LT(closed, entries_.size());
  EXPECT_LT(IndexOf("RequestCameraPermission -- 2", closed), entries_.size());
  EXPECT_LT(IndexOf("[ApplicationManager] InitializeCameraCoroutine", closed), entries_.size());
}

// Leaving the first tutorial with the back button counts as seen: the camera starts, and the next start
// skips the tutorial.
TEST_F(ScenarioFilesTest, TutorialLeftWithTheBackButton) {
  ASSERT_EQ(Play("tutorial_left_with_back"), 0) << Errors();
  const auto playing = TimeOf("[ApplicationManager] PlayTutorialCoroutine - Playing tutorial");
  const auto camera = TimeOf("[ApplicationManager] InitializeCamera");
  ASSERT_TRUE(playing && camera);
  EXPECT_LT(*camera - *playing, 2.5);
  const std::string preferences = ReadFile(folder_.Path() / "data" / "preferences.json");
  EXPECT_NE(preferences.find("\"tutorial_shown_once\": 1"), std::string::npos) << preferences;
}

// The camera alert dismissed without the settings: the app quits.
TEST_F(ScenarioFilesTest, AlertDismissedQuits) {
  ASSERT_EQ(Play("alert_dismissed"), 0) << Errors();
  const std::size_t quit = IndexOf("");
  ASSERT_LT(quit, entries_.size());
  EXPECT_EQ(entries_[quit].level, "QUIT");
  EXPECT_TRUE(All("[ApplicationManager] InitializeCamera").empty());
  EXPECT_TRUE(All("[AppSettings] Opened the settings of com.vantori.solvey").empty());
}

// A camera that cannot start: the fault between the framing lines, and no main panel.
TEST_F(ScenarioFilesTest, CameraStartFails) {
  ASSERT_EQ(Play("camera_start_fails"), 0) << Errors();
  const std::size_t open = IndexOf("==== Exception, InitializeCameraCoroutine ===");
  ASSERT_LT(open + 2, entries_.size());
  EXPECT_EQ(entries_[open + 1].level, "EXCEPTION");
  EXPECT_NE(entries_[open + 1].text.find("the synthetic camera failed to start"), std::string::npos)
      << entries_[open + 1].text;
  EXPECT_EQ(entries_[open + 2].text, "====");
}

// A video from the main screen: video mode, the shutter (the reference image is taken), a 3 s countdown
// with the abort picture, the take with the stop picture and the running time, stopped by the button;
// the finished file opens for review, and back returns to the recording screen for another take.
TEST_F(ScenarioFilesTest, VideoTakeFromTheScreen) {
  ASSERT_EQ(Play("video_take"), 0) << Errors();
  const std::string started =
      "[Recorder] Recording started: 720x1280 at 30 fps, 5000000 bit/s, audio AudioDevice";
  const std::size_t locked = IndexOf("Try Set exposure To: Locked");
  const std::size_t requested = IndexOf("[RecordingManager] Requesting record start:");
  ASSERT_LT(requested, entries_.size());
  // The camera was locked for the reference image before the take, which began after the countdown.
  EXPECT_LT(locked, requested);
  const auto pressed = std::find_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return entry.text.starts_with("[RecordingManager] StartRecording, Thread: ");
  });
  ASSERT_NE(pressed, entries_.end());
  EXPECT_NEAR(entries_[requested].time - pressed->time, 3.0, 0.1);
  EXPECT_TRUE(TimeOf(started));
  EXPECT_EQ(CountContaining("[Recorder] Recording finished"), 1);
  ExpectLooksLikeItsReference("recording_countdown.png");
  ExpectLooksLikeItsReference("recording_take.png");
}

// A photo with a 3 s countdown, from the keyboard: Space is the shutter and the record button, Escape
// leaves the review for the recording screen and that for the main screen.
TEST_F(ScenarioFilesTest, PhotoWithACountdownFromTheKeyboard) {
  ASSERT_EQ(Play("photo_countdown"), 0) << Errors();
  EXPECT_EQ(CountContaining("[Recorder] Recording started"), 0);
}

// The settings sheet: its pages, the back button and a press outside close it; the countdown, duration
// and sound chosen there are kept for the next start.
TEST_F(ScenarioFilesTest, SettingsSheetChoicesSurviveARestart) {
  ASSERT_EQ(Play("settings_sheet"), 0) << Errors();
  ExpectLooksLikeItsReference("settings.png");
  const std::string preferences = ReadFile(folder_.Path() / "data" / "preferences.json");
  EXPECT_NE(preferences.find("\"solvey_countdown\": 5"), std::string::npos) << preferences;
  EXPECT_NE(preferences.find("\"solvey_duration\": 10"), std::string::npos) << preferences;
  EXPECT_NE(preferences.find("\"solvey_audio_enabled\": 0"), std::string::npos) << preferences;
  ASSERT_EQ(Play("settings_after_restart"), 0) << Errors();
}

// A take ended by its duration: no countdown, the stop picture at once, the file under review; the
// trash goes back to the recording screen for another take.
TEST_F(ScenarioFilesTest, ATakeEndsByItself) {
  ASSERT_EQ(Play("timed_take"), 0) << Errors();
  // Five whole seconds at 30 frames a second, stopped by the manager's own timer.
  EXPECT_EQ(CountContaining("[Recorder] Recording finished"), 1);
  EXPECT_EQ(CountContaining(" (150 frames, 5.00 s)"), 1);
}

// A shake during a take: the keep-still alert, the take aborted, and the main panel 1.25 s later.
TEST_F(ScenarioFilesTest, AShakeDuringATakeAbortsItAndReturnsToTheMainScreen) {
  ASSERT_EQ(Play("shake_during_take"), 0) << Errors();
  const std::size_t aborted = IndexOf("[RecordingManager] AbortRecording");
  const std::size_t shown = IndexOf("Showing main panel", aborted);
  ASSERT_LT(shown, entries_.size());
  EXPECT_NEAR(entries_[shown].time - entries_[aborted].time, 1.25, kFrame + 0.0006);
}

// The phone's back button during a take: back to the main screen, the take aborted, no review.
TEST_F(ScenarioFilesTest, TheBackButtonDuringATakeAbortsIt) {
  ASSERT_EQ(Play("back_during_take"), 0) << Errors();
  EXPECT_LT(IndexOf("[RecordingManager] AbortRecording"), entries_.size());
}

// Sound switched on in the settings sheet without the microphone: asked, refused, the alert, and the
// way to the app's settings page; the toggle stays off.
TEST_F(ScenarioFilesTest, TheMicrophoneToggleWithoutPermissionAsksAndThenAlerts) {
  ASSERT_EQ(Play("microphone_refused"), 0) << Errors();
  EXPECT_EQ(All("RequestMicrophonePermission").size(), 2u);
}

// The trash after the phone was shaken: the set-up is spoiled, so the keep-still alert, the camera
// values from before the take back, and the main panel 1.25 s later instead of the recording screen.
TEST_F(ScenarioFilesTest, TheTrashAfterAShakeGoesBackToTheMainScreen) {
  ASSERT_EQ(Play("trash_after_shake"), 0) << Errors();
  const std::size_t restored = IndexOf("RestoreCameraValuesAndPurge: PostProcessingModule");
  const std::size_t shown = IndexOf("Showing main panel", restored);
  ASSERT_LT(shown, entries_.size());
  EXPECT_NEAR(entries_[shown].time - entries_[restored].time, 1.25, kFrame + 0.0006);
}

// The screens turned: the bars along the side, the sheet left of them, the recording screen with its
// button on the rail; a take from there reaches the review as upright.
TEST_F(ScenarioFilesTest, TheScreensTurnedToLandscape) {
  ASSERT_EQ(Play("landscape_screens"), 0) << Errors();
  ExpectLooksLikeItsReference("landscape_main.png");
  ExpectLooksLikeItsReference("landscape_duration.png");
  ExpectLooksLikeItsReference("landscape_take.png");
  ExpectLooksLikeItsReference("landscape_review.png");
}

// A take reviewed and saved from the screen: the duration, pause, the saving card while the album
// copies, then one video more in the album and the main screen.
TEST_F(ScenarioFilesTest, ATakeSavedFromTheReview) {
  ASSERT_EQ(Play("review_save"), 0) << Errors();
  ExpectLooksLikeItsReference("review_saving.png");
  const fs::path album = folder_.Path() / "data" / "Pictures" / "Vantori";
  std::vector<fs::path> videos;
  for (const auto& file : fs::directory_iterator(album))
    if (file.path().extension() == ".mp4") videos.push_back(file.path());
  ASSERT_EQ(videos.size(), 1u);
  // The album's copy plays whole: five seconds of picture and sound, every picture decodes.
  const Platform::Mp4Facts facts = Platform::ProbeMp4(videos.front());
  ASSERT_TRUE(facts.error.empty()) << facts.error;
  ASSERT_TRUE(facts.video && facts.audio);
  EXPECT_EQ(facts.video->codec, "h264");
  EXPECT_NEAR(facts.video->seconds, 5.0, kFrame);
  EXPECT_NEAR(facts.audio->seconds, 5.0, 0.05);
  EXPECT_EQ(Platform::DecodePictures(videos.front()).size(), 150u);
}

// The review from the keyboard and the wheel: Space pauses and plays, Left and Right step the paused
// video a second, and the wheel over the time slider scrubs it (still paused).
TEST_F(ScenarioFilesTest, TheReviewFromTheKeyboard) {
  ASSERT_EQ(Play("review_keys"), 0) << Errors();
}

// A save the album refuses: the saving card goes after half a second, the photo-library alert leads to
// the app's settings page, and the take stays under review.
TEST_F(ScenarioFilesTest, ASaveTheAlbumRefusesLeadsToTheSettings) {
  ASSERT_EQ(Play("save_refused"), 0) << Errors();
  ExpectLooksLikeItsReference("photo_library_alert.png");
  EXPECT_EQ(CountContaining("Could not save"), 1);
}

// A take shared from the review, then a still of its paused frame: the share handler is handed a link
// of the take's file and a picture, and the review stays for more. Trashed afterwards, the take's file
// goes, while what was shared stays for the app that received it.
TEST_F(ScenarioFilesTest, ATakeAndAStillOfItSharedFromTheReview) {
  ASSERT_EQ(Play("review_share"), 0) << Errors();
  std::istringstream shared(ReadFile(folder_.Path() / "data" / "shared.txt"));
  std::string video;
  std::getline(shared, video);
  const auto finished = std::find_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return entry.text.starts_with("[Recorder] Recording finished: ");
  });
  ASSERT_NE(finished, entries_.end());
  const std::string take = finished->text.substr(std::string("[Recorder] Recording finished: ").size(),
                                                 finished->text.find(" (") - 31);
  EXPECT_EQ(fs::path(video).filename(), fs::path(take).filename());
  EXPECT_EQ(fs::path(video).parent_path().filename(), "Shared");
  EXPECT_TRUE(fs::exists(video)) << video;
  EXPECT_FALSE(fs::exists(take)) << take;
}

// The user's own pictures after the built-in ones: a good pair gets one toggle and is chosen at full
// size; a broken file, a huge one and one named like a built-in picture are left out with one warning
// each, and a file that is no picture is passed over in silence.
TEST_F(ScenarioFilesTest, TheUsersOwnPicturesJoinThePicker) {
  ASSERT_EQ(Play("user_backgrounds"), 0) << Errors();
  std::vector<std::string> warnings;
  for (const Entry& entry : entries_)
    if (entry.level == "WARNING") warnings.push_back(entry.text);
  const auto warned = [&](const std::string& text) {
    return std::count_if(warnings.begin(), warnings.end(),
                         [&](const std::string& w) { return w.find(text) != std::string::npos; });
  };
  EXPECT_EQ(warned("broken.jpg"), 1);
  EXPECT_EQ(warned("huge.png: 8000 x 7000 pixels is more than 50 megapixels"), 1);
  EXPECT_EQ(warned("Left out the user's picture city_facade_portrait: a built-in picture has that name"), 1);
  EXPECT_EQ(warned("notes.txt"), 0);
  EXPECT_EQ(warnings.size(), 3u) << testing::PrintToString(warnings);
}

// Scrubbing the review: the video pauses while the slider is held; let go, it plays on when it was
// playing and stays at the new time when it was paused.
TEST_F(ScenarioFilesTest, ScrubbingTheReview) {
  ASSERT_EQ(Play("review_scrub"), 0) << Errors();
  ExpectLooksLikeItsReference("review.png");
}

// The trash without a shake: back to the recording screen with the camera still locked and the
// reference image kept, so the next take starts from the record button without a new set-up.
TEST_F(ScenarioFilesTest, TheTrashGoesBackToTheRecordingScreen) {
  ASSERT_EQ(Play("trash_take"), 0) << Errors();
  EXPECT_EQ(All("Showing main panel").size(), 1u);
  EXPECT_EQ(All("Try Set exposure To: Locked").size(), 1u);
  EXPECT_EQ(CountContaining("RestoreCameraValuesAndPurge"), 0);
  EXPECT_EQ(CountContaining("[Recorder] Recording finished"), 2);
}

// A photo reviewed full screen in both orientations, without the playback strip, and saved: one
// picture more in the album, the saving card for half a second, then the main screen.
TEST_F(ScenarioFilesTest, APhotoSavedFromTheReview) {
  ASSERT_EQ(Play("photo_review_save"), 0) << Errors();
  EXPECT_EQ(CountContaining("[Recorder] Recording started"), 0);
  const auto saved = TimeOf("[RecordingManager] SavePhoto End");
  const std::size_t shown = IndexOf("Showing main panel", IndexOf("[RecordingManager] SavePhoto End"));
  ASSERT_TRUE(saved);
  ASSERT_LT(shown, entries_.size());
  EXPECT_NEAR(entries_[shown].time - *saved, 0.5, kFrame + 0.0006);
  // The album's photo is a whole picture of the camera's size.
  int photos = 0;
  for (const auto& file : fs::directory_iterator(folder_.Path() / "data" / "Pictures" / "Vantori")) {
    if (file.path().extension() != ".jpg") continue;
    ++photos;
    const auto photo = Engine::ImageLoader::Read(file.path());
    ASSERT_TRUE(photo) << file.path();
    EXPECT_EQ(photo->width, 720);
    EXPECT_EQ(photo->height, 1280);
  }
  EXPECT_EQ(photos, 1);
  ExpectLooksLikeItsReference("photo_review.png");
  ExpectLooksLikeItsReference("photo_review_landscape.png");
}

// The picker turned with a picture chosen: the preview is redrawn with its landscape partner and back;
// continue sets the pair, and the thumbnail shows the portrait one. Opened again, a picture touched and
// the back key: the earlier choice stays, and the effect draws it behind the subject.
TEST_F(ScenarioFilesTest, ThePickerTurnedAndLeftWithTheBackKey) {
  ASSERT_EQ(Play("picker_turn"), 0) << Errors();
  std::vector<std::string> drawn;
  for (const Entry& entry : entries_)
    if (entry.text.starts_with("NewImage: ")) drawn.push_back(entry.text.substr(10));
  // Opened again, the picker first redraws the choice in force.
  const std::vector<std::string> expected = {"beach_dune_portrait", "beach_dune_landscape",
                                             "beach_dune_portrait", "beach_dune_portrait",
                                             "forest_path_portrait"};
  EXPECT_EQ(drawn, expected);
  ExpectLooksLikeItsReference("picker.png");
  ExpectLooksLikeItsReference("picker_landscape.png");
  ExpectLooksLikeItsReference("picker_effect.png");
}

// The settings sheet's privacy link, in French: it opens the French address once; a second tap on it
// opens nothing until a tap beside it on the label, and then it opens again.
TEST_F(ScenarioFilesTest, TheSettingsSheetsPrivacyLinkOpensItsAddressOnce) {
  ASSERT_EQ(Play("privacy_link"), 0) << Errors();
  const auto opened = std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
    return entry.level == "OPEN_URL" && entry.text == "https://example.com/solvey/privacy?lang=fr";
  });
  EXPECT_EQ(opened, 2);
}

// Started with the developer switch, the settings sheet's foot opens the debug menu: a field's slider
// moves its value within its range; the colour field opens the picker, whose hue strip and square
// pick the colour the field then shows; the frame rate badge comes with its field; the language
// field turns the app's labels German at once; the close button hides the menu; "Show Camera Values"
// swaps it for the camera's values. (Without the switch the sheet has no debug button: the settings scenario
// checks that.)
TEST_F(ScenarioFilesTest, TheDebugMenuWithTheDeveloperSwitch) {
  ASSERT_EQ(Play("debug_menu"), 0) << Errors();
  ExpectLooksLikeItsReference("debug_menu.png");
  ExpectLooksLikeItsReference("color_picker.png");
  ExpectLooksLikeItsReference("camera_debug.png");
}

// The mask view: on in the recording screen, it tints what the effect takes (the cloth) on the screen;
// it hides with the Pro toggle during the take, and the take holds no tint (a still of its last frame,
// saved from the review, is read back); after the take it is on again until switched off.
TEST_F(ScenarioFilesTest, TheMaskViewTintsTheScreenButNeverTheTake) {
  ASSERT_EQ(Play("mask_view"), 0) << Errors();
  // The screenshot follows a save that takes wall time, so where the person stands varies: it is
  // checked for the tint, not against a kept picture.
  const auto isTint = [](int r, int g, int b) { return r > 150 && b > 150 && g < 100; };
  const auto shot = Testing::PngImage::Load(folder_.Path() / "mask_view.png");
  ASSERT_TRUE(shot);
  std::size_t tinted = 0;
  for (std::size_t i = 0; i + 3 < shot->bgra.size(); i += 4)
    tinted += isTint(shot->bgra[i + 2], shot->bgra[i + 1], shot->bgra[i]) ? 1 : 0;
  EXPECT_GT(tinted, shot->bgra.size() / 4 / 50) << "the screen shows the tint";
  std::optional<Engine::DecodedPicture> still;
  for (const auto& file : fs::directory_iterator(folder_.Path() / "data" / "Pictures" / "Vantori"))
    if (file.path().extension() == ".jpg") still = Engine::ImageLoader::Read(file.path());
  ASSERT_TRUE(still);
  const std::uint8_t* rgb = still->pixels.Data();
  std::size_t recorded = 0;
  for (std::size_t i = 0; i + 2 < still->pixels.Size(); i += 3)
    recorded += isTint(rgb[i], rgb[i + 1], rgb[i + 2]);
  EXPECT_EQ(recorded, 0u) << "the take holds no tint";
}

}  // namespace
