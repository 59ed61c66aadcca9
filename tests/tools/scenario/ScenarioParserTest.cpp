/*
 * Feeds JSON texts to the scenario parser and checks what comes back: a filled scenario, or an
 * error that tells the writer of the file where the mistake is. A good text is parsed once and the
 * result is then read field by field, settings first and steps by index. A bad text comes from a
 * table, and a part of its error is looked for. The scenario tests whether it is there before it
 * is read, so the tests that need one stop with the parser's error when it is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/solvey/scenario/ScenarioParser.h"

namespace Scenarios {
namespace {

TEST(ScenarioParserTest, ReadsEverySectionAndTheStepsInOrder) {
  const ScenarioParser::Result result = ScenarioParser::Parse(R"({
    "settings": {"bundle_id": "com.vantori.quorin", "platform": "ios", "camera": "synthetic:320x240",
                 "seed": 7, "fps": 10, "screen": [720, 1280], "language": "de", "album": "unwritable"},
    "preferences": {"ConsentGiven": 1, "Launches": -3},
    "permissions": {"android.permission.CAMERA": "ask", "android.permission.RECORD_AUDIO": "denied_forever"},
    "steps": [
      {"wait": 1.5},
      {"after": 0.5, "tap": "Dialog/Decide Button"},
      {"at": 4, "tap_at": [10, 20.5]},
      {"drag": "Slider", "to": [100, 200]},
      {"key": "escape"},
      {"key": "q"},
      {"permission": "denied_forever"},
      {"orientation": "landscape-left"},
      {"wait_log": "ready"},
      {"expect_panel": "Main Panel", "shown": false},
      {"expect_log": "Start"},
      {"screenshot": "shots/first.png"},
      {"quit": true}
    ]})");
  // The fatal form of the check is needed here: the next line dereferences the scenario, which a
  // failed parse leaves out. The parser's own error is printed as the reason.
  ASSERT_TRUE(result.scenario) << result.error;
  const Scenario& s = *result.scenario;
  EXPECT_EQ(s.bundleId, "com.vantori.quorin");
  // The platform is written in the file as a short lower-case word and comes out as the engine's
  // own enum value, so "ios" is compared with IPhonePlayer.
  EXPECT_EQ(s.platform, Engine::RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(s.camera, "synthetic:320x240");
  EXPECT_EQ(s.seed, 7u);
  EXPECT_EQ(s.fps, 10);
  // The screen pair is width first: [720, 1280] gives a width of 720 and a height of 1280.
  EXPECT_EQ(s.width, 720);
  EXPECT_EQ(s.height, 1280);
  EXPECT_TRUE(s.albumUnwritable);
  EXPECT_EQ(s.language, "de");
  // Looking up with at() makes a missing key throw, which fails the test, where operator[] would
  // not compile on a const map. The value also shows that negative numbers are kept.
  EXPECT_EQ(s.preferences.at("Launches"), -3);
  EXPECT_EQ(s.permissions.at("android.permission.CAMERA"), PermissionStart::Ask);
  EXPECT_EQ(s.permissions.at("android.permission.RECORD_AUDIO"), PermissionStart::DeniedForever);

  // The count is checked fatally before the indexing below, because reading past the end of the
  // vector would be undefined.
  ASSERT_EQ(s.steps.size(), 13u);
  // Step numbers start at 1 while indexes start at 0, so the step at index i carries number i + 1.
  // The error messages count in the same way, "step 2" being the second entry.
  EXPECT_EQ(s.steps[0].number, 1);
  EXPECT_DOUBLE_EQ(s.steps[0].seconds, 1.5);
  // The timing key sits beside the action in the same object. It fills its own field and stays out
  // of the description, which names just the action and its target.
  EXPECT_EQ(s.steps[1].after, 0.5);
  EXPECT_EQ(s.steps[1].description, "tap \"Dialog/Decide Button\"");
  EXPECT_EQ(s.steps[2].at, 4.0);
  // 20.5 has an exact value in binary, so a plain equality works for the float without any
  // tolerance.
  EXPECT_EQ(s.steps[2].point.y, 20.5f);
  EXPECT_EQ(s.steps[3].point.x, 100.0f);
  // The point is written again by the parser and not copied from the file: the text has "[100,
  // 200]" with a space, the description has none. Descriptions appear in the runner's failure
  // messages, so a change of form here shows there too.
  EXPECT_EQ(s.steps[3].description, "drag \"Slider\" to [100,200]");
  // Keys are given by name or by a single letter: "escape" becomes Escape and "q" becomes Q. A
  // name outside the known ones, such as "f13" in the table of mistakes, is refused.
  EXPECT_EQ(s.steps[4].key, Engine::KeyCode::Escape);
  EXPECT_EQ(s.steps[5].key, Engine::KeyCode::Q);
  EXPECT_EQ(s.steps[6].answer, Platform::PermissionAnswer::DeniedForever);
  EXPECT_EQ(s.steps[7].orientation, Engine::DeviceOrientation::LandscapeLeft);
  // Left out, a time-out is ten seconds, and a check is for presence.
  EXPECT_DOUBLE_EQ(s.steps[8].seconds, 10.0);
  // This step writes "shown": false, while the expect_log step after it leaves its flag out and
  // gets true.
  EXPECT_FALSE(s.steps[9].flag);
  EXPECT_TRUE(s.steps[10].flag);
  EXPECT_EQ(s.steps[11].text, "shots/first.png");
  EXPECT_EQ(s.steps[12].description, "quit");
}

TEST(ScenarioParserTest, ReadsWhatTheChecksExpect) {
  const ScenarioParser::Result result = ScenarioParser::Parse(R"({"steps": [
      {"expect_text": "Timer", "contains": "08"},
      {"expect_text": "Timer", "equals": ""},
      {"expect_active": "Recording Panel/Back Button", "active": false},
      {"expect_picture": "Record Button", "name": "stop"},
      {"expect_album": 2, "ext": ".jpg"},
      {"expect_album": 0}
    ]})");
  ASSERT_TRUE(result.scenario) << result.error;
  const std::vector<ScenarioStep>& steps = result.scenario->steps;
  ASSERT_EQ(steps.size(), 6u);
  EXPECT_EQ(steps[0].action, StepAction::ExpectText);
  EXPECT_EQ(steps[0].text, "Timer");
  // Both "contains" and "equals" put their text in the same field, and the exact flag tells them
  // apart: false for a part of the label, true for the whole of it.
  EXPECT_EQ(steps[0].expected, "08");
  EXPECT_FALSE(steps[0].exact);
  // An empty label is something to check for.
  EXPECT_EQ(steps[1].expected, "");
  EXPECT_TRUE(steps[1].exact);
  EXPECT_EQ(steps[2].text, "Recording Panel/Back Button");
  EXPECT_FALSE(steps[2].flag);
  EXPECT_EQ(steps[3].expected, "stop");
  EXPECT_EQ(steps[4].count, 2);
  EXPECT_EQ(steps[4].extension, ".jpg");
  // The description carries the count but not the extension, although this step asks for ".jpg".
  // Whoever reports a failed album check has to add the extension to the message.
  EXPECT_EQ(steps[4].description, "expect_album 2");
  EXPECT_EQ(steps[5].extension, "");
}

TEST(ScenarioParserTest, DefaultsAreAFreshPhoneOfTheUsualSize) {
  // An empty object is a valid scenario, so settings, preferences, permissions and steps may each
  // be left out.
  const ScenarioParser::Result result = ScenarioParser::Parse("{}");
  ASSERT_TRUE(result.scenario) << result.error;
  // The camera's default size is separate from the screen's: 720 x 1280 against 540 x 960, both in
  // the ratio 9 to 16.
  EXPECT_EQ(result.scenario->camera, "synthetic:720x1280");
  EXPECT_EQ(result.scenario->fps, 30);
  EXPECT_EQ(result.scenario->width, 540);
  EXPECT_EQ(result.scenario->height, 960);
  EXPECT_TRUE(result.scenario->permissions.empty());
  EXPECT_TRUE(result.scenario->steps.empty());
}

// One row of the table: a faulty text and a part of the error it must give. Plain pointers are
// enough, as they point to string literals, which live as long as the program.
struct BadCase {
  const char* json;
  const char* message;
};

TEST(ScenarioParserTest, MistakesNameTheStepAndTheKey) {
  // The rows go from the steps through the settings, preferences and permissions to the checks,
  // and end with texts wrong as a whole. Some need a second look. In the two-actions row "wait" is
  // written first but the error names "tap" first, so the order in the file does not decide.
  // "timeout" is known to wait_log and refused for tap, so allowed keys depend on the action.
  // 3000000000 is a whole number but does not fit a signed 32-bit integer, whose largest value is
  // 2147483647.
  const std::vector<BadCase> cases = {
      {R"({"steps": [{"wait": 1}, {"jump": 2}]})", "step 2: no action"},
      {R"({"steps": [{"wait": 1, "tap": "A"}]})", "step 1: two actions, \"tap\" and \"wait\""},
      {R"({"steps": [{"wait": "1"}]})", "step 1, key \"wait\": expected seconds"},
      {R"({"steps": [{"wait": -1}]})", "step 1, key \"wait\": expected seconds"},
      {R"({"steps": [{"wait_log": "x", "timout": 2}]})", "step 1: unknown key \"timout\" for wait_log"},
      {R"({"steps": [{"tap": "A", "timeout": 2}]})", "step 1: unknown key \"timeout\" for tap"},
      {R"({"steps": [{"tap": ""}]})", "step 1, key \"tap\": expected a text"},
      {R"({"steps": [{"tap_at": [1]}]})", "step 1, key \"tap_at\": expected [x, y]"},
      {R"({"steps": [{"drag": "Slider"}]})", "step 1, key \"to\": missing"},
      {R"({"steps": [{"key": "f13"}]})", "step 1, key \"key\": expected a key"},
      {R"({"steps": [{"dialog": "yes"}]})", "step 1, key \"dialog\": expected true or false"},
      {R"({"steps": [{"permission": "maybe"}]})", "step 1, key \"permission\": expected granted"},
      {R"({"steps": [{"orientation": "sideways"}]})", "step 1, key \"orientation\": expected portrait"},
      {R"({"steps": [{"shake": 0}]})", "step 1, key \"shake\": expected seconds, more than 0"},
      {R"({"steps": [{"screenshot": "/tmp/x.png"}]})",
       "step 1, key \"screenshot\": expected a file name inside"},
      {R"({"steps": [{"screenshot": "../x.png"}]})",
       "step 1, key \"screenshot\": expected a file name inside"},
      {R"({"steps": [{"quit": false}]})", "step 1, key \"quit\": expected true"},
      {R"({"steps": [{"at": 1, "after": 2, "quit": true}]})", "step 1: both \"at\" and \"after\""},
      {R"({"steps": [{"at": 5, "wait": 1}, {"at": 2, "quit": true}]})", "step 2, key \"at\": earlier than"},
      {R"({"steps": [3]})", "step 1: expected an object"},
      {R"({"steps": {"wait": 1}})", "\"steps\" must be an array"},
      {R"({"settings": {"fps": 0}})", "settings, key \"fps\": expected a whole number from 1 to 1000"},
      {R"({"settings": {"fps": 29.97}})", "settings, key \"fps\": expected a whole number"},
      {R"({"settings": {"screen": [540]}})", "settings, key \"screen\": expected [width, height]"},
      {R"({"settings": {"screen": [540, 0]}})", "settings, key \"screen\": expected a whole number from 1"},
      {R"({"settings": {"platform": "windows"}})", "settings, key \"platform\": expected android or ios"},
      {R"({"settings": {"camera": "webcam"}})", "settings, key \"camera\": "},
      {R"({"settings": {"seed": -1}})", "settings, key \"seed\": expected a whole number"},
      {R"({"settings": {"colour": "red"}})", "settings: unknown key \"colour\""},
      {R"({"settings": {"album": "full"}})", "settings, key \"album\": expected \"unwritable\""},
      {R"({"preferences": {"Launches": 3000000000}})",
       "preferences, key \"Launches\": expected a whole number"},
      {R"({"preferences": {"Launches": "3"}})", "preferences, key \"Launches\": expected a whole number"},
      {R"({"permissions": {"android.permission.CAMERA": true}})",
       "permissions, key \"android.permission.CAMERA\": expected granted, denied, denied_forever or ask"},
      {R"({"steps": [{"expect_text": "Timer"}]})",
       "step 1: expect_text takes one of \"contains\" and \"equals\""},
      {R"({"steps": [{"expect_text": "Timer", "contains": "0", "equals": "07:50"}]})",
       "step 1: expect_text takes one of \"contains\" and \"equals\""},
      {R"({"steps": [{"expect_text": "Timer", "contains": ""}]})",
       "step 1, key \"contains\": expected a text"},
      {R"({"steps": [{"expect_text": "Timer", "equals": 7}]})", "step 1, key \"equals\": expected a text"},
      {R"({"steps": [{"expect_text": "Timer", "name": "x"}]})",
       "step 1: unknown key \"name\" for expect_text"},
      {R"({"steps": [{"expect_active": "Timer"}]})", "step 1, key \"active\": missing"},
      {R"({"steps": [{"expect_active": "Timer", "active": 1}]})",
       "step 1, key \"active\": expected true or false"},
      {R"({"steps": [{"expect_picture": "Icon"}]})", "step 1, key \"name\": missing"},
      {R"({"steps": [{"expect_album": -1}]})",
       "step 1, key \"expect_album\": expected a whole number from 0"},
      {R"({"steps": [{"expect_album": 1.5}]})", "step 1, key \"expect_album\": expected a whole number"},
      {R"({"steps": [{"expect_album": 1, "ext": "jpg"}]})", "step 1, key \"ext\": expected an extension"},
      {R"({"steps": [{"expect_album": 1, "ext": ".tar.gz"}]})", "step 1, key \"ext\": expected an extension"},
      {R"({"step": []})", "unknown key \"step\""},
      {R"([])", "a scenario is an object"},
      {R"({"steps": [)", "not JSON"},
  };
  for (const BadCase& c : cases) {
    // The trace adds the faulty text to a failure, since the line number alone would be the same
    // for all rows.
    SCOPED_TRACE(c.json);
    const ScenarioParser::Result result = ScenarioParser::Parse(c.json);
    // Both checks are non-fatal, so one wrong row does not hide the rows after it.
    EXPECT_FALSE(result.scenario);
    // Looking for a part leaves the rest of the wording free. The camera row, for example, fixes
    // the section and the key but not the reason that follows.
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
  }
}

TEST(ScenarioParserTest, AFileThatCannotBeReadIsNamed) {
  // The folder does not exist, so the file cannot be opened and no JSON is reached. The error must
  // hold the path, because there is no step or key to point to.
  const ScenarioParser::Result result = ScenarioParser::ParseFile("/nonexistent/solvey/scenario.json");
  EXPECT_FALSE(result.scenario);
  EXPECT_NE(result.error.find("/nonexistent/solvey/scenario.json"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace Scenarios
