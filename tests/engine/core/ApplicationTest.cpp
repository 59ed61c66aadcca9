/*
 * Exercises the static Application settings, the quit request and OpenURL, which hands an address
 * to an outside opener command. The fixture gives each test a fresh temporary folder and a
 * capturing log sink, and resets Application before and after, because its state outlives a single
 * test. Refusals and failed launches are told apart by the text of the logged warning. For
 * accepted addresses a shell script acts as the opener: OpenURL returns, the script writes a
 * record file in its own time, and the test polls for that file and then for the end of the
 * script's process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/Application.h"
#include "engine/core/CaptureLogSink.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// The opener runs on its own, so a test waits for what it leaves behind; the bound only keeps a broken
// build from hanging.
template <class Condition>
bool Eventually(Condition condition) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is tried before the clock is read, so one that already holds returns without
  // sleeping.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A zombie keeps its /proc entry with state Z; a reaped process has none.
bool IsZombieOrAlive(const std::string& pid) {
  // Opening the entry is the whole test, its content is not read. The pid must not be empty: the
  // path would then name the system-wide /proc/stat, which exists, and the wait for reaping would
  // run into its time limit.
  std::ifstream stat("/proc/" + pid + "/stat");
  return stat.good();
}

class ApplicationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "solvey-app-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so pattern holds the real folder name
    // only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    Application::Reset();
    Log::AddSink(sink_);
  }
  void TearDown() override {
    Log::RemoveSink(sink_);
    Application::Reset();
    fs::remove_all(folder_);
  }

  // The address reaches the script as $0; the script records the argument count, its own pid and the
  // address, and renames the record into place so that it is only ever read whole.
  void UseRecordingOpener() {
    // Arguments after $0 are what $# counts, so an address passed as one argument gives 0, and one
    // split at its spaces would give more. The folder path sits between single quotes and so must
    // not contain one itself.
    const std::string script = "printf '%s\\n%s\\n%s' \"$#\" \"$$\" \"$0\" > '" +
                               (folder_ / "out.tmp").string() + "' && mv '" + (folder_ / "out.tmp").string() +
                               "' '" + Record().string() + "'";
    Application::SetUrlOpener({"/bin/sh", "-c", script});
  }
  fs::path Record() const { return folder_ / "out"; }

  fs::path folder_;
  std::shared_ptr<CaptureLogSink> sink_ = std::make_shared<CaptureLogSink>();
};

TEST_F(ApplicationTest, ResetRestoresTheDefaults) {
  Application::SetIdentifier("com.example.other");
  Application::SetVersion("9.9");
  Application::SetPlatform(RuntimePlatform::IPhonePlayer);
  Application::SetTargetFrameRate(30);
  // Gives Reset a subscriber to drop; without it the zero count below would hold anyway.
  Application::QuitRequested().Add([] {});
  Application::Quit();

  Application::Reset();
  EXPECT_EQ(Application::Identifier(), "com.vantori.solvey");
  EXPECT_EQ(Application::Version(), SOLVEY_VERSION);
  EXPECT_EQ(Application::Platform(), RuntimePlatform::Android);
  EXPECT_EQ(Application::TargetFrameRate(), -1);
  EXPECT_FALSE(Application::IsQuitRequested());
  EXPECT_EQ(Application::QuitRequested().Count(), 0);
}

TEST_F(ApplicationTest, TargetFrameRateOfZeroOrBelowMeansNoLimit) {
  // Each pair is the value set and the value read back: 30 stays 30, while 0 and -30 both read as
  // -1.
  const std::pair<int, int> cases[] = {{30, 30}, {60, 60}, {1, 1}, {0, -1}, {-1, -1}, {-30, -1}};
  for (const auto& [set, read] : cases) {
    Application::SetTargetFrameRate(set);
    EXPECT_EQ(Application::TargetFrameRate(), read) << set;
  }
}

TEST_F(ApplicationTest, QuitIsRaisedOnce) {
  int raised = 0;
  Application::QuitRequested().Add([&] { ++raised; });
  EXPECT_FALSE(Application::IsQuitRequested());
  Application::Quit();
  Application::Quit();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(raised, 1);
}

TEST_F(ApplicationTest, RefusedAddressesAreNotOpened) {
  // An opener that cannot run tells a refusal apart from a failed launch by the warning.
  Application::SetUrlOpener({"/nonexistent/solvey-opener"});
  // Covers other schemes, a near miss such as httpx, characters before the scheme, a missing host
  // or recipient, and control characters. The explicit length 24 is 19 characters of address, the
  // NUL and the 4 of "tail"; without it the string would end at the NUL and be an ordinary
  // address.
  const std::string refused[] = {
      "",
      "example.com",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "data:text/html,<b>x</b>",
      "httpx://example.com",
      " http://example.com",
      "-http://example.com",
      "http:example.com",
      "http://",
      "https:///path",
      "http://?q=1",
      "mailto:",
      "http://example.com/\nsecond line",
      "http://example.com/\r",
      std::string("http://example.com/\0tail", 24),
      "http://example.com/\x7f",
  };
  for (const std::string& url : refused) {
    sink_->Clear();
    EXPECT_FALSE(Application::OpenURL(url)) << url;
    const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << url;
    EXPECT_TRUE(warnings[0].starts_with("[Application] Refused to open")) << warnings[0];
    // Holds for the addresses with a line break too, so a refused address cannot spread its
    // warning over two lines.
    EXPECT_EQ(warnings[0].find('\n'), std::string::npos) << warnings[0];
  }
}

TEST_F(ApplicationTest, AllowedAddressArrivesAsTheOpenersOneArgumentUnchanged) {
  // The mixed-case entries show that the scheme is matched without regard to case and passed on as
  // written. The last one is full of shell syntax, which must arrive as plain text.
  const std::string allowed[] = {
      "http://example.com",
      "https://example.com/privacy?lang=de#top",
      "HTTPS://Example.com/Terms",
      "Mailto:someone@example.com?subject=Hello%20there",
      "https://example.com/a b/'single' \"double\"; rm -rf ~ && echo $(touch pwned) `id` | cat > x *",
  };
  UseRecordingOpener();
  for (const std::string& url : allowed) {
    // A record left by the previous address would satisfy the wait below at once and be compared
    // with the wrong address.
    fs::remove(Record());
    sink_->Clear();
    ASSERT_TRUE(Application::OpenURL(url)) << url;
    ASSERT_TRUE(Eventually([&] { return fs::exists(Record()); })) << url;

    std::istringstream record(ReadFile(Record()));
    std::string count, pid, arrived;
    std::getline(record, count);
    std::getline(record, pid);
    // Reads up to a NUL, which the record does not contain, so the rest of the file is taken
    // whole, line breaks included.
    std::getline(record, arrived, '\0');
    EXPECT_EQ(count, "0") << url;
    EXPECT_EQ(arrived, url);
    EXPECT_TRUE(Eventually([&] { return !IsZombieOrAlive(pid); })) << "opener " << pid << " was not reaped";
    EXPECT_TRUE(sink_->Lines(LogLevel::Warning).empty());
  }
  // A relative name would be created in the working directory of the opener, so both likely places
  // are checked.
  EXPECT_FALSE(fs::exists("pwned"));
  EXPECT_FALSE(fs::exists(folder_ / "pwned"));
}

TEST_F(ApplicationTest, OpenerThatCannotStartIsReportedAndTheAppGoesOn) {
  // The second opener is an empty command, which must fail like a missing program and with the
  // same warning.
  const std::vector<std::string> openers[] = {{"/nonexistent/solvey-opener"}, {}};
  for (const std::vector<std::string>& opener : openers) {
    Application::SetUrlOpener(opener);
    sink_->Clear();
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    const std::vector<std::string> warnings = sink_->Lines(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].starts_with("[Application] Could not open \"https://example.com\""))
        << warnings[0];
  }
}

}  // namespace
}  // namespace Engine
