/*
 * Checks how a list of arguments becomes launch options, and how those options are put into the
 * engine's static settings. A table pairs arguments with a function that edits a default
 * LaunchOptions; the parse test builds the expected options from it and compares them field by
 * field, or expects a refusal where the function is empty. Two further tests cover the options
 * that only print something and end with exit code 0, and ApplyToEngine, whose changes outlive the
 * test unless they are undone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Preferences.h"
#include "platform/window/CommandLine.h"

namespace Platform {
namespace {

using Engine::DeviceOrientation;
using Engine::RuntimePlatform;

struct ParseCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<void(LaunchOptions&)> expect;  // changes from the defaults; empty: a mistake
};

// Starts from a default LaunchOptions, so a row names just what it changes, and an argument that
// disturbs an unrelated field makes the comparison fail. Calling an empty std::function throws, so
// rows that expect a refusal must be dealt with before coming here.
LaunchOptions Expected(const ParseCase& c) {
  LaunchOptions options;
  c.expect(options);
  return options;
}

// A field added to LaunchOptions has to be added here too, or the table passes whatever the parser
// does to it.
bool Same(const LaunchOptions& a, const LaunchOptions& b) {
  return a.headless == b.headless && a.frames == b.frames && a.screenshot == b.screenshot &&
         a.dataDirectory == b.dataDirectory && a.bundleId == b.bundleId && a.platform == b.platform &&
         a.width == b.width && a.height == b.height && a.orientation == b.orientation &&
         a.camera == b.camera && a.demo == b.demo && a.effectDemo == b.effectDemo &&
         a.recordDemoSeconds == b.recordDemoSeconds && a.noAudio == b.noAudio && a.play == b.play &&
         a.scenario == b.scenario && a.log == b.log && a.out == b.out;
}

// A row that expects plain defaults still needs a function that does nothing: nullptr would turn
// into an empty one and mean a refusal.
const std::vector<ParseCase> kCases = {
    {"nothing", {}, [](LaunchOptions&) {}},
    {"headless run with a screenshot",
     {"--headless", "--frames", "60", "--screenshot", "/tmp/out.png"},
     [](LaunchOptions& o) {
       o.headless = true;
       o.frames = 60;
       o.screenshot = "/tmp/out.png";
     }},
    {"data, identity and platform",
     {"--data-dir", "/tmp/prefs", "--bundle-id", "com.vantori.trovanel", "--platform", "ios"},
     [](LaunchOptions& o) {
       o.dataDirectory = "/tmp/prefs";
       o.bundleId = "com.vantori.trovanel";
       o.platform = RuntimePlatform::IPhonePlayer;
     }},
    {"android", {"--platform", "android"}, [](LaunchOptions& o) { o.platform = RuntimePlatform::Android; }},
    {"camera and demo",
     {"--camera", "synthetic:320x240,seed=3", "--demo"},
     [](LaunchOptions& o) {
       // The camera description is expected word for word; its size and seed are not taken apart
       // at this stage.
       o.camera = "synthetic:320x240,seed=3";
       o.demo = true;
     }},
    {"effect demo", {"--effect-demo"}, [](LaunchOptions& o) { o.effectDemo = true; }},
    {"record demo", {"--record-demo", "3"}, [](LaunchOptions& o) { o.recordDemoSeconds = 3; }},
    {"record demo of no length", {"--record-demo", "0"}, nullptr},
    {"play", {"--play", "/videos/take.mp4"}, [](LaunchOptions& o) { o.play = "/videos/take.mp4"; }},
    {"play without a file", {"--play"}, nullptr},
    {"scenario runs headless",
     {"--scenario", "first-start.json", "--log", "run.log", "--out", "shots"},
     [](LaunchOptions& o) {
       // No --headless among the arguments: the scenario alone has to switch it on.
       o.headless = true;
       o.scenario = "first-start.json";
       o.log = "run.log";
       o.out = "shots";
     }},
    {"scenario log without a scenario", {"--log", "run.log"}, nullptr},
    {"screenshot folder without a scenario", {"--out", "shots"}, nullptr},
    {"record demo without sound",
     {"--record-demo", "2", "--no-audio"},
     [](LaunchOptions& o) {
       o.recordDemoSeconds = 2;
       o.noAudio = true;
     }},
    {"landscape size",
     {"--size", "1280x720"},
     [](LaunchOptions& o) {
       o.width = 1280;
       o.height = 720;
     }},
    {"upper-case separator",
     {"--size=720X1280"},
     [](LaunchOptions& o) {
       // This row also covers the joined spelling, with the value after an equals sign instead of
       // in the next argument.
       o.width = 720;
       o.height = 1280;
     }},
    {"orientation",
     {"--orientation", "portrait-upside-down"},
     [](LaunchOptions& o) { o.orientation = DeviceOrientation::PortraitUpsideDown; }},
    {"face down",
     {"--orientation", "face-down"},
     [](LaunchOptions& o) { o.orientation = DeviceOrientation::FaceDown; }},
    {"a landscape turn turns the tall screen",
     {"--orientation", "landscape-left", "--size", "540x960"},
     [](LaunchOptions& o) {
       // The turn is given before the size here and after it in the next row, so the outcome may
       // not depend on the order: 540x960 does not fit landscape, and its sides are swapped to
       // 960x540.
       o.orientation = DeviceOrientation::LandscapeLeft;
       o.width = 960;
       o.height = 540;
     }},
    {"an upright turn turns the wide screen",
     {"--size", "1280x720", "--orientation", "portrait"},
     [](LaunchOptions& o) {
       o.orientation = DeviceOrientation::Portrait;
       o.width = 720;
       o.height = 1280;
     }},
    {"a landscape turn keeps the wide screen",
     {"--size", "1280x720", "--orientation", "landscape-right"},
     [](LaunchOptions& o) {
       // 1280x720 is already wide, so swapping without looking at the shape would wrongly give
       // 720x1280.
       o.orientation = DeviceOrientation::LandscapeRight;
       o.width = 1280;
       o.height = 720;
     }},
    {"size without height", {"--size", "540"}, nullptr},
    {"size of zero", {"--size", "0x960"}, nullptr},
    {"size too large", {"--size", "540x20000"}, nullptr},
    {"size with three sides", {"--size", "540x960x3"}, nullptr},
    {"negative size", {"--size", "-540x960"}, nullptr},
    {"unknown orientation", {"--orientation", "sideways"}, nullptr},
    {"unknown platform", {"--platform", "windows"}, nullptr},
    {"zero frames runs until quit", {"--frames", "0"}, [](LaunchOptions& o) { o.frames = 0; }},
    {"negative frames", {"--frames", "-1"}, nullptr},
    {"frames not a number", {"--frames", "many"}, nullptr},
    {"empty bundle identifier", {"--bundle-id", ""}, nullptr},
    {"unknown option", {"--fullscreen"}, nullptr},
    {"option without its value", {"--screenshot"}, nullptr},
};

TEST(CommandLineTest, ParsesOptionsAndRefusesMistakes) {
  for (const ParseCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const CommandLine::Result result = CommandLine::Parse(c.arguments);
    if (!c.expect) {
      // An ASSERT, because the next line dereferences the optional, which is undefined when it is
      // empty.
      ASSERT_TRUE(result.exitCode.has_value());
      EXPECT_NE(*result.exitCode, 0);
      EXPECT_FALSE(result.output.empty());
      // The options of a refused command line are not compared, and Expected could not be called
      // for this row.
      continue;
    }
    // On failure this shows the parser's own message, which tells why the row was refused.
    EXPECT_FALSE(result.exitCode.has_value()) << result.output;
    EXPECT_TRUE(Same(result.options, Expected(c)));
  }
}

TEST(CommandLineTest, VersionAndHelpEndTheProgramWithoutFault) {
  const CommandLine::Result version = CommandLine::Parse(std::vector<std::string>{"--version"});
  // An optional without a value does not equal 0, so this also fails if the program would carry on
  // and start.
  ASSERT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, "Solvey " + Engine::Application::Version() + "\n");

  const CommandLine::Result help = CommandLine::Parse(std::vector<std::string>{"--help"});
  ASSERT_EQ(help.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--screenshot", "--data-dir", "--bundle-id",
                             "--platform", "--size", "--orientation", "--camera", "--demo", "--effect-demo",
                             "--record-demo", "--no-audio", "--scenario", "--log", "--out", "--version"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

TEST(CommandLineTest, OptionsReachTheEngineAndTheRestKeepsDefaults) {
  Engine::Application::Reset();
  // Remembered because options left at their defaults must not move the preferences folder.
  const std::filesystem::path before = Engine::Preferences::Directory();
  LaunchOptions options;
  options.ApplyToEngine();
  EXPECT_EQ(Engine::Application::Identifier(), "com.vantori.solvey");
  EXPECT_EQ(Engine::Application::Platform(), RuntimePlatform::Android);
  EXPECT_EQ(Engine::Preferences::Directory(), before);

  options.bundleId = "com.vantori.quorin";
  options.platform = RuntimePlatform::IPhonePlayer;
  // The path is only compared as text, so the test itself does not create the folder.
  options.dataDirectory = std::filesystem::temp_directory_path() / "solvey-cli-prefs";
  options.ApplyToEngine();
  EXPECT_EQ(Engine::Application::Identifier(), "com.vantori.quorin");
  EXPECT_EQ(Engine::Application::Platform(), RuntimePlatform::IPhonePlayer);
  EXPECT_EQ(Engine::Preferences::Directory(), options.dataDirectory);

  // These settings are static and would leak into tests run later in the same process. The checks
  // above are EXPECTs, so a failed one still gets here.
  Engine::Preferences::SetDirectory({});
  Engine::Application::Reset();
}

}  // namespace
}  // namespace Platform
