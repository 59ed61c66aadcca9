#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Preferences.h"
#include "platform/permissions/PermissionStore.h"
#include "tests/platform/window/PngImage.h"
#include "tests/support/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using Testing::Quoted;
using Testing::ReadFile;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
constexpr bool kLeakChecked = __has_feature(address_sanitizer);
#else
constexpr bool kLeakChecked = false;
#endif

fs::path FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const fs::path candidate = fs::path(folder) / program;
    if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The real window on a virtual X display, for a user who has been here before (consent given, tutorial
// seen, camera and microphone allowed): the program opens it, goes through the start-up to the main
// panel with the live picture, and saves what it painted, without falling back to running headless.
TEST(XvfbTest, WindowedRunReachesTheLivePictureAndSavesItsLastFrame) {
  const fs::path xvfbRun = FindOnPath("xvfb-run");
  if (xvfbRun.empty()) GTEST_SKIP() << "xvfb-run is not installed";
  const fs::path solvey = fs::read_symlink("/proc/self/exe").parent_path() / "solvey";
  ASSERT_TRUE(fs::exists(solvey)) << solvey;

  std::string pattern = (fs::temp_directory_path() / "solvey-xvfb-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  const fs::path shot = folder / "window.png";
  const fs::path log = folder / "log.txt";
  Engine::Preferences::SetDirectory(folder / "data");
  Engine::Preferences::SetInt("terms_and_privacy_accepted", 1);
  Engine::Preferences::SetInt("tutorial_shown_once", 1);
  ASSERT_TRUE(Platform::PermissionStore::Save(
      {{"android.permission.CAMERA", Platform::PermissionAnswer::Granted},
       {"android.permission.RECORD_AUDIO", Platform::PermissionAnswer::Granted}}));
  Engine::Preferences::SetDirectory({});
  // System libraries keep allocations until exit that the leak checker would blame on the program:
  // named ones are suppressed; Mesa's software GL driver is unloaded before the check, so no
  // suppression can name it, and a leak-checked run draws without GL instead.
  std::string environment =
      "LSAN_OPTIONS=suppressions=" + Quoted(fs::path(SOLVEY_SOURCE_DIR) / "tests/data/xvfb_leaks.supp") +
      ":print_suppressions=0 ";
  if (kLeakChecked) environment += "SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 ";
  const std::string command = environment + Quoted(xvfbRun) + " -a -s '-screen 0 1024x1024x24' " +
                              Quoted(solvey) + " --frames 210 --screenshot " + Quoted(shot) + " --data-dir " +
                              Quoted(folder / "data") + " > " + Quoted(log) + " 2>&1";
  const int status = std::system(command.c_str());
  const std::string output = ReadFile(log);
  EXPECT_EQ(status, 0) << output;
  EXPECT_EQ(output.find("running headless"), std::string::npos) << output;
  // The camera (synthetic, as the machine has no webcam) reached the screen.
  EXPECT_NE(output.find("OnPostprocessInitialized null texture?: False"), std::string::npos) << output;
  EXPECT_EQ(output.find("TermsRequestNow"), std::string::npos) << output;
  EXPECT_EQ(output.find("Exception"), std::string::npos) << output;

  const auto image = Testing::PngImage::Load(shot);
  ASSERT_TRUE(image) << output;
  EXPECT_EQ(image->width, 540);
  EXPECT_EQ(image->height, 960);
  EXPECT_GT(image->DistinctColours(2), 1);
  // The synthetic room's light wall under the main screen's bars, not the dark screens of the start-up.
  EXPECT_GT(image->MeanLevel(), 70.0);
  fs::remove_all(folder);
}

}  // namespace
