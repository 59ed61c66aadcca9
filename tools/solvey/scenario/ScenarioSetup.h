#pragma once

#include <filesystem>
#include <string>

#include "platform/window/LaunchOptions.h"
#include "tools/solvey/scenario/Scenario.h"

namespace Scenarios {

// Puts the device and the app's stored state in place as a scenario's settings say, before the window
// and the scene are built. Main thread only.
class ScenarioSetup {
 public:
  // Headless, with the scenario's screen, camera (the seed added to a synthetic camera; other cameras
  // have no seed), identity and platform over what the command line said. Without a data directory,
  // a fresh one under the temporary folder, so that a run never touches the user's own preferences;
  // the caller removes it after the run. The pictures folder of the process becomes <data>/Pictures, so
  // the app's album is <data>/Pictures/Vantori. Shares start no other program: each shared file's path
  // is added as a line to SharedList(<data>). Empty when done, else why not.
  static std::string ApplyToOptions(const Scenario& scenario, Platform::LaunchOptions& options);
  // After LaunchOptions::ApplyToEngine, with the data directory in place: the preferences stored, the
  // permissions answered as listed (the others never asked yet) with asking on, and the language.
  // Empty when all is in place, else what could not be.
  static std::string ApplyToEngine(const Scenario& scenario);

  static std::filesystem::path SharedList(const std::filesystem::path& dataDirectory);
};

}  // namespace Scenarios
