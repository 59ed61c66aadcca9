/*
 * Turns the program's arguments into launch options, or into an exit code with text to print.
 * Parse declares the options to CLI11, which writes most values straight into the result, while
 * size, orientation and platform first land in local strings. Their checks run during parsing, so
 * a bad value ends there with a message. Only after a successful parse are those strings converted
 * and the settings that depend on others derived.
 */
#include "platform/window/CommandLine.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <sstream>
#include <vector>

#include "platform/camera/CameraSelection.h"
#include "platform/window/DeviceOrientationSimulator.h"

namespace Platform {

namespace {

// The messages and help for --size spell this limit out as text, so change them together.
constexpr int kMaxSide = 16384;

struct OrientationName {
  const char* name;
  Engine::DeviceOrientation orientation;
};

// Both the parsing and the names listed in help and errors come from this table. The array size
// must match the rows: a spare entry would have a null name, which OrientationNames cannot append.
constexpr std::array<OrientationName, 6> kOrientations{{
    {"portrait", Engine::DeviceOrientation::Portrait},
    {"portrait-upside-down", Engine::DeviceOrientation::PortraitUpsideDown},
    {"landscape-left", Engine::DeviceOrientation::LandscapeLeft},
    {"landscape-right", Engine::DeviceOrientation::LandscapeRight},
    {"face-up", Engine::DeviceOrientation::FaceUp},
    {"face-down", Engine::DeviceOrientation::FaceDown},
}};

// The whole text must be one number: "540px" stops at the p and is refused, as are a leading space
// or plus sign. A number too large for int comes back as an error, and "-5" parses but fails the
// range.
std::optional<int> ParseSide(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < 1 || value > kMaxSide) return std::nullopt;
  return value;
}

std::string OrientationNames() {
  std::string names;
  for (const auto& entry : kOrientations) {
    if (!names.empty()) names += "|";
    names += entry.name;
  }
  return names;
}

}  // namespace

// Splits at the first x, so "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" as the
// height and is refused. A missing side, as in "540x", becomes an empty view, which ParseSide
// rejects.
std::optional<std::pair<int, int>> CommandLine::ParseSize(const std::string& text) {
  const auto split = text.find_first_of("xX");
  if (split == std::string::npos) return std::nullopt;
  const auto width = ParseSide(std::string_view(text).substr(0, split));
  const auto height = ParseSide(std::string_view(text).substr(split + 1));
  if (!width || !height) return std::nullopt;
  return std::pair{*width, *height};
}

// The match is exact, including case; anything else, also the empty text of an option not given,
// yields nullopt.
std::optional<Engine::DeviceOrientation> CommandLine::ParseOrientation(const std::string& text) {
  for (const auto& entry : kOrientations) {
    if (text == entry.name) return entry.orientation;
  }
  return std::nullopt;
}

CommandLine::Result CommandLine::Parse(std::span<const std::string> arguments) {
  Result result;
  // CLI11 keeps references to these fields and to the strings below, so they must stay in place
  // until parsing is over.
  LaunchOptions& options = result.options;
  CLI::App app("Solvey: the camera app, in a window or headless", "solvey");
  app.set_version_flag("--version", "Solvey " + Engine::Application::Version());

  std::string size;
  std::string orientation;
  std::string platform;
  app.add_flag("--headless", options.headless, "Paint off-screen on a stepped clock; no window");
  app.add_option("--frames", options.frames, "Stop after N frames (0: run until the app quits)")
      ->type_name("N")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--screenshot", options.screenshot, "Save the last frame as a PNG file")->type_name("FILE");
  app.add_option("--data-dir", options.dataDirectory, "Keep the stored preferences in DIR")->type_name("DIR");
  // A CLI11 check returns the error message, and an empty one means the value is accepted; the
  // checks below follow the same convention.
  app.add_option("--bundle-id", options.bundleId, "The app's bundle identifier")
      ->type_name("ID")
      ->check([](const std::string& id) { return id.empty() ? "the bundle identifier is empty" : ""; });
  app.add_option("--platform", platform, "The phone platform to behave as")
      ->type_name("NAME")
      ->check(CLI::IsMember({"android", "ios"}));
  app.add_option("--size", size, "Window or frame size in pixels (default 540x960)")
      ->type_name("WxH")
      ->check([](const std::string& text) {
        return ParseSize(text) ? std::string() : "expected WIDTHxHEIGHT, each 1 to 16384, such as 540x960";
      });
  app.add_option("--orientation", orientation,
                 "The device orientation: " + OrientationNames() +
                     " (default: from the size); the screen turns to it, its sides swapped if need be")
      ->type_name("NAME")
      ->check([](const std::string& text) {
        return ParseOrientation(text) ? std::string() : "expected one of " + OrientationNames();
      });
  // The parse here serves only to validate; the option keeps the text as typed.
  app.add_option("--camera", options.camera,
                 "The camera: " + std::string(CameraSelection::Forms()) +
                     " (default: the first webcam, else synthetic)")
      ->type_name("SOURCE")
      ->check([](const std::string& text) {
        std::string error;
        return CameraSelection::Parse(text, &error) ? std::string() : error;
      });

  app.add_flag("--demo", options.demo, "Show the demo of the interface controls instead of the camera");
  app.add_flag("--effect-demo", options.effectDemo,
               "Show both effects side by side: the cloth made invisible, the room replaced by a picture "
               "(runs 300 frames unless --frames says otherwise)");
  app.add_option("--record-demo", options.recordDemoSeconds,
                 "Record one take of this many seconds through the effect, save it to the album, print its "
                 "path and quit")
      ->type_name("SECONDS")
      ->check(CLI::Range(1, 600));
  app.add_flag("--no-audio", options.noAudio, "Record without sound, as with the microphone switched off");
  app.add_flag("--debug-panels", options.debugPanels,
               "Let the developer's debug panels be opened from the settings sheet");
  app.add_option("--play", options.play,
                 "Play this video file full screen instead of the app (its subtitles too, when the asset "
                 "folder has a file named after it and the language)")
      ->type_name("FILE");
  // The pointer is kept so that --log and --out can require this option; either one without
  // --scenario is a parse error.
  CLI::Option* scenario =
      app.add_option("--scenario", options.scenario,
                     "Play this scripted session against the app headless and check it; exits 0 when every "
                     "step ran and held")
          ->type_name("FILE");
  app.add_option("--log", options.log, "Write the scenario's log to FILE, one timed line per entry")
      ->type_name("FILE")
      ->needs(scenario);
  app.add_option("--out", options.out,
                 "Write the scenario's screenshots to DIR (default: the scenario's folder)")
      ->type_name("DIR")
      ->needs(scenario);

  // CLI11 expects the program's name first, as in main. The pointers borrow from the arguments,
  // which outlive the parse.
  std::vector<const char*> argv{"solvey"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::ParseError& error) {
    // Help and version requests arrive as exceptions too, with exit code 0. The text is caught in
    // the two streams, so nothing is printed here, and the code decides which stream is handed
    // back.
    result.exitCode = app.exit(error, out, err);
    result.output = *result.exitCode == 0 ? out.str() : err.str();
    return result;
  }

  // Without --size the text is empty, nothing parses and the default sides stay.
  if (const auto parsed = ParseSize(size)) std::tie(options.width, options.height) = *parsed;
  options.orientation = ParseOrientation(orientation);
  // The screen starts out turned the way the device is held, as it would after a turn.
  if (options.orientation) {
    // Needs the final size, since it reads both sides and writes both back.
    std::tie(options.width, options.height) =
        DeviceOrientationSimulator::TurnedScreen(*options.orientation, options.width, options.height);
  }
  // The membership check lets only these two names through; without the option the default
  // platform stays.
  if (platform == "android") options.platform = Engine::RuntimePlatform::Android;
  if (platform == "ios") options.platform = Engine::RuntimePlatform::IPhonePlayer;
  // A scenario implies headless, whether or not the flag was given.
  if (!options.scenario.empty()) options.headless = true;
  return result;
}

}  // namespace Platform
