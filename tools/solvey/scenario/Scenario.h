#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "tools/solvey/scenario/ScenarioStep.h"

namespace Scenarios {

// How a permission stands when the app starts: answered before, or never asked.
enum class PermissionStart { Granted, Denied, DeniedForever, Ask };

// A scenario file as read: the device and app to start, and the steps to play. A plain value.
struct Scenario {
  std::optional<std::string> bundleId;
  std::optional<Engine::RuntimePlatform> platform;
  std::string camera = "synthetic:720x1280";
  std::optional<std::uint64_t> seed;
  int fps = 30;
  int width = 540;
  int height = 960;
  std::optional<std::string> language;
  // The album refuses every save, as a photo library the app may not write to.
  bool albumUnwritable = false;
  // The folder of the user's own background pictures; none is read without it.
  std::optional<std::filesystem::path> backgrounds;
  // The developer's debug panels may be opened, as with --debug-panels.
  bool debugPanels = false;

  std::map<std::string, int> preferences;
  // Permissions not listed are never asked yet, as after a fresh installation.
  std::map<std::string, PermissionStart> permissions;
  std::vector<ScenarioStep> steps;
};

}  // namespace Scenarios
