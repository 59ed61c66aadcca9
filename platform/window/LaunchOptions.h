#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/DeviceOrientation.h"

namespace Platform {

// How the app was asked to run, as the command line gives it. A plain value.
struct LaunchOptions {
  bool headless = false;
  int frames = 0;  // zero: until the app quits
  std::filesystem::path screenshot;
  std::filesystem::path dataDirectory;  // empty: the default place of the preferences
  std::string bundleId;                 // empty: the default identifier
  std::optional<Engine::RuntimePlatform> platform;
  // The screen as the device is held: the size asked for, its sides swapped when the orientation does
  // not fit its shape.
  int width = 540;
  int height = 960;
  std::optional<Engine::DeviceOrientation> orientation;  // empty: from the window's shape
  // A camera source in the form CameraSelection::Parse reads; empty: the automatic default.
  std::string camera;
  // Shows the screen of interface controls instead of the app.
  bool demo = false;
  // Shows both effects side by side on the live camera picture.
  bool effectDemo = false;
  // Seconds of one take recorded through the app's managers and saved to the album; 0: none.
  int recordDemoSeconds = 0;
  // The take records no sound, as with the microphone option off.
  bool noAudio = false;
  // The developer's debug panels may be opened (from the settings sheet's foot).
  bool debugPanels = false;
  // A video file played full screen instead of the app; empty: none.
  std::string play;
  // A scripted session played against the app headless (docs/scenarios.md); empty: none. Its log file
  // and the folder of its screenshots (empty: the scenario file's folder).
  std::filesystem::path scenario;
  std::filesystem::path log;
  std::filesystem::path out;

  // Hands the data directory, bundle identifier and platform to the engine; what is not given keeps
  // the engine's default.
  void ApplyToEngine() const;
};

}  // namespace Platform
