/*
 * Runs the solvey program as a separate process on a scenario written to a test folder, then
 * judges it by its exit status, log and standard error. Play writes the file, launches the program
 * and returns once it has ended, so the tests read Log() and Errors() only after that call. One
 * test plays a valid scenario to its end; the other has a faulty one refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/platform/recorder/RecorderRig.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Testing::Quoted;
using Testing::ReadFile;

class ScenarioProgramTest : public testing::Test {
 protected:
  // `solvey --scenario` of this text; the exit status, its standard error in err.txt.
  int Play(const std::string& json) {
    fs::create_directories(folder_.Path() / "data");
    // The temporary stream closes at the end of this statement, so the whole text is written out
    // before the program starts.
    std::ofstream(Scenario()) << json;
    const std::string command = Quoted(solvey_) + " --scenario " + Quoted(Scenario()) + " --log " +
                                Quoted(Log()) + " --data-dir " + Quoted(folder_.Path() / "data") + " 2> " +
                                Quoted(Errors());
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path Scenario() const { return folder_.Path() / "scenario.json"; }
  fs::path Log() const { return folder_.Path() / "run.log"; }
  fs::path Errors() const { return folder_.Path() / "err.txt"; }

  Platform::TestFolder folder_{"scenario-program"};
  // Found from the test binary's own location, so solvey must sit beside it and the working
  // directory does not matter.
  const fs::path solvey_ = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
};

TEST_F(ScenarioProgramTest, PlaysAScenarioAgainstTheAppAndLogsTheSession) {
  // The consent question comes two seconds after launch.
  ASSERT_EQ(Play(R"({"steps": [{"wait": 2.1}, {"expect_log": "TermsRequestNow:"}, {"quit": true}]})"), 0)
      << ReadFile(Errors());
  const std::string log = ReadFile(Log());
  EXPECT_NE(log.find("2.033 INFO RequestCameraPermission - TermsRequestNow:\n"), std::string::npos) << log;
  // Frames are 1/30 s apart and the first is at 0.033, so a wait of 2.1 ends at 2.133, three
  // frames after the question was logged.
  EXPECT_NE(log.find("2.133 INFO [Scenario] step 2: expect_log \"TermsRequestNow:\"\n"), std::string::npos)
      << log;
  EXPECT_NE(log.find("2.133 QUIT\n"), std::string::npos) << log;
  EXPECT_NE(log.find("INFO [Scenario] passed: all 3 steps ran"), std::string::npos) << log;
}

TEST_F(ScenarioProgramTest, AMalformedScenarioEndsAtOnceNamingTheStepAndKey) {
  EXPECT_EQ(Play(R"({"steps": [{"wait": 1}, {"wait_log": "ready", "timout": 3}]})"), 1);
  const std::string errors = ReadFile(Errors());
  EXPECT_NE(errors.find("scenario: "), std::string::npos) << errors;
  EXPECT_NE(errors.find("step 2: unknown key \"timout\" for wait_log"), std::string::npos) << errors;
  // Step 1 is valid, yet not even that one started: the whole text is checked before play.
  EXPECT_EQ(ReadFile(Log()).find("[Scenario] step"), std::string::npos);
}

}  // namespace
