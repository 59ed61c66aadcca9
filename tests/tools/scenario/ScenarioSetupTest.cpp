/*
 * Checks how a parsed scenario is carried into the program before it runs. ApplyToEngine puts
 * preferences and permission answers into process-wide stores, while ApplyToOptions fills in the
 * launch options and settles where pictures go. Both answer with a string that is empty on
 * success. Because the stores outlive a single test, the fixture gives preferences a folder of its
 * own and resets the permissions before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "platform/media/PicturesDirectory.h"
#include "platform/permissions/PermissionStore.h"
#include "platform/permissions/Permissions.h"
#include "tests/support/HeadlessRun.h"
#include "tools/solvey/scenario/ScenarioParser.h"
#include "tools/solvey/scenario/ScenarioSetup.h"

namespace Scenarios {
namespace {

// A parse error is recorded as a failure but does not stop the test; the default Scenario returned
// instead keeps callers from reading an unset optional.
Scenario Parsed(const char* json) {
  ScenarioParser::Result result = ScenarioParser::Parse(json);
  EXPECT_TRUE(result.scenario) << result.error;
  return result.scenario.value_or(Scenario{});
}

class ScenarioSetupTest : public testing::Test {
 protected:
  ScenarioSetupTest() {
    Engine::Preferences::SetDirectory(run_.Folder());
    Platform::Permissions::Reset();
  }
  ~ScenarioSetupTest() override {
    Platform::Permissions::Reset();
    Engine::Preferences::SetDirectory({});
  }
  // Being a member, it is constructed before the constructor's body and destroyed after the
  // destructor's body, so its folder is there for both.
  Testing::HeadlessRun run_{"scenario-setup"};
};

// The listed permissions stand as answered before; the others are asked, as after a fresh
// installation, whatever an earlier run stored.
TEST_F(ScenarioSetupTest, StoresPreferencesAndPermissionsBeforeTheAppStarts) {
  // The scenario does not list this answer, so it has to be gone afterwards: the store then holds
  // two entries, not three.
  Platform::PermissionStore::Save({{"android.permission.RECORD_AUDIO", Platform::PermissionAnswer::Granted}});
  const Scenario scenario = Parsed(R"({"preferences": {"ConsentGiven": 1},
      "permissions": {"android.permission.CAMERA": "granted", "android.permission.ACCESS_FINE_LOCATION": "denied_forever"}})");
  ASSERT_EQ(ScenarioSetup::ApplyToEngine(scenario), "");
  EXPECT_EQ(Engine::Preferences::GetInt("ConsentGiven"), 1);
  EXPECT_TRUE(Platform::Permissions::HasUserAuthorizedPermission("android.permission.CAMERA"));
  EXPECT_FALSE(Platform::Permissions::HasUserAuthorizedPermission("android.permission.RECORD_AUDIO"));
  const Platform::PermissionStore::Answers stored = Platform::PermissionStore::Load();
  EXPECT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.at("android.permission.ACCESS_FINE_LOCATION"), Platform::PermissionAnswer::DeniedForever);
}

TEST_F(ScenarioSetupTest, AnUnknownLanguageIsNamed) {
  EXPECT_EQ(ScenarioSetup::ApplyToEngine(Parsed(R"({"settings": {"language": "xx"}})")),
            "settings, key \"language\": no enabled language \"xx\"");
}

TEST_F(ScenarioSetupTest, OptionsTakeTheScreenCameraSeedAndAFreshDataFolder) {
  Platform::LaunchOptions options;
  ASSERT_EQ(ScenarioSetup::ApplyToOptions(
                Parsed(R"({"settings": {"screen": [720, 1280], "camera": "synthetic:360x640", "seed": 9}})"),
                options),
            "");
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.width, 720);
  EXPECT_EQ(options.height, 1280);
  // The seed is joined to the camera text: "synthetic:360x640" with seed 9 becomes one string
  // ending in ",seed=9".
  EXPECT_EQ(options.camera, "synthetic:360x640,seed=9");
  ASSERT_FALSE(options.dataDirectory.empty());
  EXPECT_TRUE(std::filesystem::is_directory(options.dataDirectory));
  std::filesystem::remove_all(options.dataDirectory);
}

// The app's album lies in the data directory: the pictures folder is <data>/Pictures, as an absolute
// path, which the media layer requires.
TEST_F(ScenarioSetupTest, PicturesGoToTheDataDirectory) {
  for (const std::filesystem::path& given :
       {std::filesystem::path(), std::filesystem::path("relative/data")}) {
    SCOPED_TRACE(given);
    Platform::LaunchOptions options;
    options.dataDirectory = given;
    ASSERT_EQ(ScenarioSetup::ApplyToOptions(Parsed("{}"), options), "");
    // Compared with the directory as it stands after the call, since for the empty path
    // ApplyToOptions has filled in one of its own.
    EXPECT_EQ(Platform::PicturesDirectory::FromEnvironment().Find(),
              std::filesystem::absolute(options.dataDirectory) / "Pictures");
    if (given.empty()) std::filesystem::remove_all(options.dataDirectory);
  }
}

}  // namespace
}  // namespace Scenarios
