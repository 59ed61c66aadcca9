/*
 * Checks the rules by which Permissions decides, remembers and delivers answers. A request is
 * either settled from what is known or queued as a question; AnswerPending or
 * SetFromSystemSettings closes a question, and the callback runs on a later step of the TestScene.
 * Answers live in memory and in a file under the Preferences folder, and Reset clears only the
 * memory, so Reset followed by SetAskUser(true) acts as a fresh start of the app. That second call
 * loads the stored file, which must be written before it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "platform/permissions/PermissionStore.h"
#include "platform/permissions/Permissions.h"
#include "tests/support/TestScene.h"

namespace {

namespace fs = std::filesystem;
using Platform::PermissionAnswer;
using Platform::Permissions;

const std::string kCamera = "android.permission.CAMERA";
const std::string kMicrophone = "android.permission.RECORD_AUDIO";

// Asking the user, with the remembered answers in a folder of the test's own.
class PermissionsTest : public ::testing::Test {
 protected:
  PermissionsTest() {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(test.begin(), test.end(), '/', '-');
    // Process id and test name together keep test processes running side by side, and the tests
    // within one, out of each other's files.
    folder_ = fs::temp_directory_path() / ("solvey-permissions-" + std::to_string(::getpid()) + "-" + test);
    fs::remove_all(folder_);
    Engine::Preferences::SetDirectory(folder_);
    Permissions::Reset();
    Permissions::SetAskUser(true);
  }
  ~PermissionsTest() override {
    Permissions::Reset();
    Engine::Preferences::SetDirectory({});
    fs::remove_all(folder_);
  }

  // An entry joins outcome and permission, such as "denied android.permission.CAMERA", so one list
  // also shows the order of deliveries across permissions.
  Platform::PermissionCallbacks Record() {
    return {[this](const std::string& name) { answers_.push_back("granted " + name); },
            [this](const std::string& name) { answers_.push_back("denied " + name); },
            [this](const std::string& name) { answers_.push_back("deniedAndDontAskAgain " + name); }};
  }

  void WriteStoredFile(const std::string& text) {
    fs::create_directories(folder_);
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test has it loaded.
    std::ofstream(Platform::PermissionStore::FilePath()) << text;
  }

  // Counts over the whole log of the test, so a caller that runs several cases has to take the
  // difference.
  int Warnings(const std::string& part) {
    int count = 0;
    for (const std::string& line : test_.Log().Lines(Engine::LogLevel::Warning))
      count += line.find(part) != std::string::npos ? 1 : 0;
    return count;
  }

  Testing::TestScene test_;
  fs::path folder_;
  std::vector<std::string> answers_;
};

// ForgetMemory does a Reset and turns asking on again, which leaves the stored file as it was;
// DeviceUnavailable reports that the camera cannot be opened.
enum class Action { Request, ForgetMemory, DeviceUnavailable };

struct Step {
  Action action = Action::Request;
  // For a request: whether a question comes up and whether it offers "don't ask again".
  std::optional<bool> offersDontAskAgain;
  PermissionAnswer answer = PermissionAnswer::Granted;
  // The outcome word alone; the permission name is added in the comparison. Actions other than a
  // request leave it unused.
  std::string delivered;
  bool authorizedAfter = false;
};

// Passing offers, even as false, says that a question must come up; Known leaves it unset to say
// that none may.
Step Asked(bool offers, PermissionAnswer answer, std::string delivered, bool authorized) {
  return {Action::Request, offers, answer, std::move(delivered), authorized};
}
Step Known(std::string delivered, bool authorized) {
  return {Action::Request, std::nullopt, PermissionAnswer::Granted, std::move(delivered), authorized};
}
Step Do(Action action, bool authorized) {
  return {action, std::nullopt, PermissionAnswer::Granted, "", authorized};
}

struct Sequence {
  const char* name;
  std::vector<Step> steps;
};

TEST_F(PermissionsTest, RequestSequencesAnswerAsTheUserDecidedOnALaterFrame) {
  const PermissionAnswer granted = PermissionAnswer::Granted;
  const PermissionAnswer denied = PermissionAnswer::Denied;
  const PermissionAnswer forever = PermissionAnswer::DeniedForever;
  // In "one refusal remembered across a reset" the first question does not offer don't ask again,
  // the denial goes to the file, and Reset empties the memory. The next question does offer it, so
  // the refusal was read back. "Unavailable only for this run" is the reverse: the report hides a
  // stored grant, and after Reset the grant counts again.
  const std::vector<Sequence> sequences = {
      {"first ask, allow", {Asked(false, granted, "granted", true), Known("granted", true)}},
      {"deny, then asked again with don't ask again",
       {Asked(false, denied, "denied", false), Asked(true, granted, "granted", true)}},
      {"deny twice without don't ask again",
       {Asked(false, denied, "denied", false), Asked(true, denied, "denied", false),
        Asked(true, denied, "denied", false)}},
      {"denied for ever, not asked again",
       {Asked(false, denied, "denied", false), Asked(true, forever, "deniedAndDontAskAgain", false),
        Known("deniedAndDontAskAgain", false)}},
      {"allow remembered across a reset",
       {Asked(false, granted, "granted", true), Do(Action::ForgetMemory, true), Known("granted", true)}},
      {"one refusal remembered across a reset",
       {Asked(false, denied, "denied", false), Do(Action::ForgetMemory, false),
        Asked(true, granted, "granted", true)}},
      {"denied for ever remembered across a reset",
       {Asked(false, denied, "denied", false), Asked(true, forever, "deniedAndDontAskAgain", false),
        Do(Action::ForgetMemory, false), Known("deniedAndDontAskAgain", false)}},
      {"unavailable device reads refused",
       {Asked(false, granted, "granted", true), Do(Action::DeviceUnavailable, false),
        Known("denied", false)}},
      {"unavailable device refused without asking",
       {Do(Action::DeviceUnavailable, false), Known("denied", false)}},
      {"unavailable only for this run",
       {Asked(false, granted, "granted", true), Do(Action::DeviceUnavailable, false),
        Do(Action::ForgetMemory, true), Known("granted", true)}},
  };
  for (const Sequence& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    // File and memory must both go between sequences. With the file left, SetAskUser(true) would
    // load the last sequence's answer, and a grant would fail the check below.
    fs::remove_all(folder_);
    Permissions::Reset();
    Permissions::SetAskUser(true);
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kCamera));
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
      const Step& step = sequence.steps[i];
      SCOPED_TRACE("step " + std::to_string(i));
      answers_.clear();
      if (step.action == Action::ForgetMemory) {
        Permissions::Reset();
        Permissions::SetAskUser(true);
      } else if (step.action == Action::DeviceUnavailable) {
        Permissions::ReportDeviceUnavailable(kCamera);
      } else {
        Permissions::RequestUserPermission(kCamera, Record());
        const Platform::PermissionQuestion* question = Permissions::PendingQuestion();
        // Compares both ways: a question that should not come up fails the test as much as one
        // that is missing.
        ASSERT_EQ(question != nullptr, step.offersDontAskAgain.has_value());
        if (question) {
          EXPECT_EQ(question->permission, kCamera);
          EXPECT_EQ(question->offersDontAskAgain, *step.offersDontAskAgain);
          ASSERT_TRUE(Permissions::AnswerPending(step.answer));
          EXPECT_EQ(Permissions::PendingQuestion(), nullptr);
        }
        // The answer must wait for a frame even when no question was needed, so that a caller is
        // not called back before its request returns.
        EXPECT_TRUE(answers_.empty()) << "answered inside the request";
        test_.Step();
        EXPECT_EQ(answers_, std::vector<std::string>{step.delivered + " " + kCamera});
      }
      EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kCamera), step.authorizedAfter);
    }
  }
}

TEST_F(PermissionsTest, ADeviceThatWillNotOpenIsReportedOnceARun) {
  // Reset turns asking off, where a permission counts as granted by default; the false below
  // therefore comes from the report alone.
  Permissions::Reset();
  for (int take = 0; take < 3; ++take) Permissions::ReportDeviceUnavailable(kMicrophone);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kMicrophone));
  EXPECT_EQ(test_.Log().Count(
                "Permissions: the device behind \"android.permission.RECORD_AUDIO\" cannot be opened; "
                "it counts as refused"),
            1);
  Permissions::Reset();
}

TEST_F(PermissionsTest, WithoutAskingEveryPermissionIsGrantedUntilRefused) {
  Permissions::Reset();
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kCamera));
  Permissions::RequestUserPermission(kCamera, Record());
  EXPECT_EQ(Permissions::PendingQuestion(), nullptr);
  // An override by code, not an answer of the user: it decides the later request but, as the last
  // check shows, writes no file.
  Permissions::SetAuthorized(kMicrophone, false);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kMicrophone));
  Permissions::RequestUserPermission(kMicrophone, Record());
  EXPECT_TRUE(answers_.empty());
  test_.Step();
  EXPECT_EQ(answers_, (std::vector<std::string>{"granted " + kCamera, "denied " + kMicrophone}));
  Permissions::SetAuthorized(kMicrophone, true);
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kMicrophone));
  EXPECT_FALSE(fs::exists(Platform::PermissionStore::FilePath()));
}

TEST_F(PermissionsTest, QuestionsAreAskedOneAtATimeInRequestOrder) {
  Permissions::RequestUserPermission(kCamera, Record());
  Permissions::RequestUserPermission(kMicrophone, Record());
  ASSERT_NE(Permissions::PendingQuestion(), nullptr);
  EXPECT_EQ(Permissions::PendingQuestion()->permission, kCamera);
  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Denied));
  // The next question moves up inside AnswerPending, with no frame in between.
  ASSERT_NE(Permissions::PendingQuestion(), nullptr);
  EXPECT_EQ(Permissions::PendingQuestion()->permission, kMicrophone);
  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Granted));
  test_.Step();
  EXPECT_EQ(answers_, (std::vector<std::string>{"denied " + kCamera, "granted " + kMicrophone}));
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kCamera));
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(kMicrophone));
}

TEST_F(PermissionsTest, AnswersThatDoNotFitTheQuestionAreRefusedWithAWarning) {
  EXPECT_FALSE(Permissions::AnswerPending(PermissionAnswer::Granted));
  EXPECT_EQ(Warnings("Permissions: answer granted given while no question is pending"), 1);
  Permissions::RequestUserPermission(kCamera, Record());
  // A first question does not offer don't ask again, so this answer does not fit, and the question
  // stays open for one that does.
  EXPECT_FALSE(Permissions::AnswerPending(PermissionAnswer::DeniedForever));
  EXPECT_EQ(Warnings("\"don't ask again\" is not offered for \"" + kCamera + "\""), 1);
  EXPECT_NE(Permissions::PendingQuestion(), nullptr);
  // The step shows that the rejected answers left nothing queued for delivery.
  test_.Step();
  EXPECT_TRUE(answers_.empty());
}

TEST_F(PermissionsTest, AnswersNotYetDeliveredAreDroppedByAReset) {
  Permissions::RequestUserPermission(kCamera, Record());
  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Granted));
  Permissions::Reset();
  test_.Step();
  EXPECT_TRUE(answers_.empty());
}

TEST_F(PermissionsTest, TheStoredFileKeepsSoundEntriesAndDropsTheRest) {
  struct Case {
    const char* name;
    std::string text;
    bool cameraAsked;
    // A file that cannot be read as an object costs one warning in all; within an object each bad
    // entry costs one. The number 3 and the unknown word "maybe" thus make 2, and the camera's
    // grant beside them still holds.
    int warnings;
  };
  for (const Case& c :
       {Case{"sound", R"({"android.permission.CAMERA": "granted"})", false, 0},
        Case{"not json", "{\"android.permission.CAM", true, 1}, Case{"not an object", "[1, 2]", true, 1},
        Case{"one bad entry", R"({"android.permission.CAMERA": "granted", "x": 3, "y": "maybe"})", false,
             2}}) {
    SCOPED_TRACE(c.name);
    Permissions::Reset();
    WriteStoredFile(c.text);
    // The log keeps the warnings of earlier cases, so only the increase across SetAskUser(true) is
    // compared.
    const int before = Warnings("Permissions: ");
    Permissions::SetAskUser(true);
    EXPECT_EQ(Warnings("Permissions: ") - before, c.warnings);
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kCamera), !c.cameraAsked);
    Permissions::RequestUserPermission(kCamera, Record());
    EXPECT_EQ(Permissions::PendingQuestion() != nullptr, c.cameraAsked);
  }
}

TEST_F(PermissionsTest, AnAnswerIsStoredForItsPermissionOnly) {
  WriteStoredFile(R"({"android.permission.RECORD_AUDIO": "deniedForever"})");
  // The constructor turned asking on when there was no file yet; this second call loads the one
  // just written.
  Permissions::SetAskUser(true);
  Permissions::RequestUserPermission(kCamera, Record());
  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Granted));
  // Load reads the file itself, and no step has run, so the answer is saved on answering and not
  // at delivery. The microphone's entry has to survive that write.
  const auto stored = Platform::PermissionStore::Load();
  EXPECT_EQ(stored, (Platform::PermissionStore::Answers{{kCamera, PermissionAnswer::Granted},
                                                        {kMicrophone, PermissionAnswer::DeniedForever}}));
}

class RecordingPresenter : public Platform::PermissionPresenter {
 public:
  void Show(const Platform::PermissionQuestion& question) override {
    events.push_back("show " + question.permission);
  }
  void Hide() override { events.push_back("hide"); }
  std::vector<std::string> events;
};

TEST_F(PermissionsTest, ThePresenterShowsEachQuestionAndHidesItOnceAnswered) {
  auto presenter = std::make_shared<RecordingPresenter>();
  Permissions::SetPresenter(presenter);
  Permissions::RequestUserPermission(kCamera, Record());
  Permissions::RequestUserPermission(kMicrophone, Record());
  ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Granted));
  // Taking the presenter away hides the microphone question it still shows, which gives the last
  // "hide". The test's own shared_ptr keeps the events readable afterwards.
  Permissions::SetPresenter(nullptr);
  // The second request shows nothing while the camera is being asked; its "show" follows the
  // camera's "hide".
  EXPECT_EQ(presenter->events,
            (std::vector<std::string>{"show " + kCamera, "hide", "show " + kMicrophone, "hide"}));
}

// What the user does on the app's page in the system settings, against what the app had before.
TEST_F(PermissionsTest, TheSystemSettingsAreStoredAndAnOffSwitchIsAskedAgain) {
  // Granted and DeniedForever are set up through the stored file, which must exist before asking
  // is turned on; Unavailable and OverriddenOff are calls made on top of it afterwards.
  enum class Before { Nothing, Granted, DeniedForever, Unavailable, OverriddenOff };
  struct Case {
    const char* name;
    Before before;
    bool switchedOn;
    const char* stored;
    std::optional<bool> offersDontAskAgain;
    std::string delivered;
  };
  // Switching off counts as one refusal, not as denied for ever: the next request asks, and offers
  // don't ask again even if the app never asked before. Switching on overrules the denial, the
  // failed device and the override alike.
  const std::vector<Case> cases = {
      {"on, never asked", Before::Nothing, true, "granted", std::nullopt, "granted"},
      {"on, denied for ever", Before::DeniedForever, true, "granted", std::nullopt, "granted"},
      {"on, device unavailable", Before::Unavailable, true, "granted", std::nullopt, "granted"},
      {"on, overridden off for the run", Before::OverriddenOff, true, "granted", std::nullopt, "granted"},
      {"off, granted", Before::Granted, false, "denied", true, "denied"},
      {"off, never asked", Before::Nothing, false, "denied", true, "denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    Permissions::Reset();
    if (c.before == Before::Granted) WriteStoredFile(R"({"android.permission.CAMERA": "granted"})");
    if (c.before == Before::DeniedForever)
      WriteStoredFile(R"({"android.permission.CAMERA": "deniedForever"})");
    Permissions::SetAskUser(true);
    if (c.before == Before::Unavailable) Permissions::ReportDeviceUnavailable(kCamera);
    if (c.before == Before::OverriddenOff) Permissions::SetAuthorized(kCamera, false);

    Permissions::SetFromSystemSettings(kCamera, c.switchedOn);
    EXPECT_EQ(Permissions::HasUserAuthorizedPermission(kCamera), c.switchedOn);
    const auto stored = Platform::PermissionStore::Load();
    // at() below throws on a missing key, so the test stops here instead.
    ASSERT_TRUE(stored.contains(kCamera));
    EXPECT_EQ(Platform::ToStoredWord(stored.at(kCamera)), c.stored);

    answers_.clear();
    Permissions::RequestUserPermission(kCamera, Record());
    const Platform::PermissionQuestion* question = Permissions::PendingQuestion();
    ASSERT_EQ(question != nullptr, c.offersDontAskAgain.has_value());
    if (question) {
      EXPECT_EQ(question->offersDontAskAgain, *c.offersDontAskAgain);
      ASSERT_TRUE(Permissions::AnswerPending(PermissionAnswer::Denied));
    }
    test_.Step();
    EXPECT_EQ(answers_, std::vector<std::string>{c.delivered + " " + kCamera});
  }
}

TEST_F(PermissionsTest, TheSystemSettingsAnswerTheQuestionPendingForThatPermission) {
  Permissions::RequestUserPermission(kCamera, Record());
  Permissions::RequestUserPermission(kMicrophone, Record());
  // The microphone is settled while its question still waits behind the camera's, so that question
  // never comes up.
  Permissions::SetFromSystemSettings(kMicrophone, true);
  ASSERT_NE(Permissions::PendingQuestion(), nullptr);
  EXPECT_EQ(Permissions::PendingQuestion()->permission, kCamera) << "another permission's question stays";
  Permissions::SetFromSystemSettings(kCamera, true);
  EXPECT_EQ(Permissions::PendingQuestion(), nullptr);
  test_.Step();
  // Delivered in request order, although the microphone was settled first.
  EXPECT_EQ(answers_, (std::vector<std::string>{"granted " + kCamera, "granted " + kMicrophone}));
}

TEST_F(PermissionsTest, TheSystemSettingsKeepTheOtherStoredAnswersWhenNotAsking) {
  WriteStoredFile(R"({"android.permission.RECORD_AUDIO": "deniedForever"})");
  Permissions::Reset();
  // With asking off, the change still has to be merged with the file: writing the camera alone
  // would wipe out the microphone's denial.
  Permissions::SetFromSystemSettings(kCamera, false);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(kCamera));
  EXPECT_EQ(Platform::PermissionStore::Load(),
            (Platform::PermissionStore::Answers{{kCamera, PermissionAnswer::Denied},
                                                {kMicrophone, PermissionAnswer::DeniedForever}}));
}

}  // namespace
