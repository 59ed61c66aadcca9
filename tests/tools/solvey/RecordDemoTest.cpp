#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/platform/recorder/Mp4Probe.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Testing::Quoted;
using Testing::ReadFile;

// `solvey --headless --record-demo 2` as a user runs it, with and without sound: one take through the
// effect and the recording manager, saved to the album, its path the one line on standard output; the
// take stays under the data directory. The file is read by FFmpeg's own client, as any player would.
TEST(RecordDemoTest, RecordsATakeSavesItToTheAlbumAndPrintsWhereItWent) {
  const fs::path solvey = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
  ASSERT_TRUE(fs::exists(solvey)) << solvey;
  for (const bool audio : {true, false}) {
    SCOPED_TRACE(audio ? "with sound" : "without sound");
    std::string pattern = (fs::temp_directory_path() / "solvey-record-demo-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path folder = pattern;
    const fs::path pictures = folder / "pictures";
    const fs::path out = folder / "out.txt";
    const fs::path log = folder / "log.txt";
    const std::string command = "XDG_PICTURES_DIR=" + Quoted(pictures) + " " + Quoted(solvey) +
                                " --headless --camera synthetic:320x240 --record-demo 2 --data-dir " +
                                Quoted(folder / "data") + (audio ? "" : " --no-audio") + " > " + Quoted(out) +
                                " 2> " + Quoted(log);
    ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(log);

    const std::string output = ReadFile(out);
    ASSERT_FALSE(output.empty());
    ASSERT_EQ(output.back(), '\n');
    const fs::path saved = output.substr(0, output.size() - 1);
    EXPECT_EQ(saved.parent_path(), pictures / "Vantori");
    ASSERT_TRUE(fs::exists(saved)) << saved;
    EXPECT_EQ(saved.extension(), ".mp4");
    EXPECT_TRUE(fs::exists(folder / "data" / "cache" / "recordings" / saved.filename()));

    const fs::path probed = folder / "probe.json";
    const std::string probe =
        "ffprobe -v error -show_entries "
        "stream=codec_type,codec_name,width,height,avg_frame_rate:format=duration -of json " +
        Quoted(saved) + " > " + Quoted(probed);
    ASSERT_EQ(std::system(probe.c_str()), 0);
    const nlohmann::json facts = nlohmann::json::parse(ReadFile(probed));
    std::optional<nlohmann::json> video;
    std::optional<nlohmann::json> sound;
    for (const nlohmann::json& stream : facts.at("streams")) {
      (stream.at("codec_type") == "video" ? video : sound) = stream;
    }
    ASSERT_TRUE(video);
    EXPECT_EQ(video->at("codec_name"), "h264");
    EXPECT_EQ(video->at("width"), 320);
    EXPECT_EQ(video->at("height"), 240);
    EXPECT_EQ(video->at("avg_frame_rate"), "30/1");
    EXPECT_EQ(sound.has_value(), audio);
    if (sound) {
      EXPECT_EQ(sound->at("codec_name"), "aac");
    }
    // Within a frame of the two seconds asked for.
    EXPECT_NEAR(std::stod(facts.at("format").at("duration").get<std::string>()), 2.0, 1.0 / 30.0 + 1e-3);

    // Structure and timing seen from inside: the index first, a key frame every second.
    const Platform::Mp4Facts inside = Platform::ProbeMp4(saved);
    ASSERT_TRUE(inside.error.empty()) << inside.error;
    EXPECT_TRUE(inside.indexFirst);
    EXPECT_LE(inside.video->longestKeyGap, 30);
    fs::remove_all(folder);
  }
}

// A take cut off by SIGKILL (a crash, the system ending the app) leaves its fragment behind, and the
// fragment plays up to its last whole second: key frames every second close the fragments.
TEST(RecordDemoTest, ATakeKilledMidRecordingLeavesAFilePlayableUpToItsLastSecond) {
  const fs::path solvey = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
  std::string pattern = (fs::temp_directory_path() / "solvey-killed-take-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path takes = folder / "data" / "cache" / "recordings";
  const std::string data = (folder / "data").string();
  const std::string pictures = "XDG_PICTURES_DIR=" + (folder / "pictures").string();
  std::vector<std::string> words{solvey.string(), "--headless", "--camera",   "synthetic:320x240",
                                 "--record-demo", "600",        "--data-dir", data};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment{pictures, "PATH=/usr/bin:/bin"};
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // Until the fragment holds more than three seconds: the muxer writes one fragment a second.
  fs::path fragment;
  for (int wait = 0; wait < 600; ++wait) {
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(takes, ignored)) {
      if (entry.path().string().ends_with(".partial.mp4")) fragment = entry.path();
    }
    if (!fragment.empty()) {
      const Platform::Mp4Facts facts = Platform::ProbeMp4(fragment);
      if (facts.video && facts.video->seconds > 3.0) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  ASSERT_FALSE(fragment.empty()) << "no take was being written";

  const Platform::Mp4Facts facts = Platform::ProbeMp4(fragment);
  ASSERT_TRUE(facts.error.empty()) << facts.error;
  ASSERT_TRUE(facts.video && facts.audio);
  EXPECT_TRUE(facts.fragmented);
  EXPECT_GT(facts.video->seconds, 3.0);
  const std::vector<int> numbers = Platform::DecodeFrameNumbers(fragment);
  // Every picture up to the cut decodes: whole seconds of them, at 30 a second.
  EXPECT_GE(numbers.size(), 90u);
  EXPECT_EQ(numbers.size() % 30, 0u) << numbers.size();
  fs::remove_all(folder);
}

}  // namespace
