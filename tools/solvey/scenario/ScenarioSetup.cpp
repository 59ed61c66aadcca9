#include "tools/solvey/scenario/ScenarioSetup.h"

#include <stdlib.h>

#include <fstream>
#include <system_error>

#include "app/Common/Scripts/Managers/ApplicationManager.h"
#include "app/Common/Scripts/UI/BackgroundPictureFolder.h"
#include "engine/core/Preferences.h"
#include "platform/camera/CameraSelection.h"
#include "platform/localization/Localization.h"
#include "platform/media/MediaAsset.h"
#include "platform/permissions/PermissionStore.h"
#include "platform/permissions/Permissions.h"

namespace Scenarios {

std::string ScenarioSetup::ApplyToOptions(const Scenario& scenario, Platform::LaunchOptions& options) {
  options.headless = true;
  options.width = scenario.width;
  options.height = scenario.height;
  options.camera = scenario.camera;
  const auto camera = Platform::CameraSelection::Parse(scenario.camera);
  // A seed given in the camera text too is overridden: the later option wins.
  if (scenario.seed && camera && camera->Scheme() == "synthetic")
    options.camera += ",seed=" + std::to_string(*scenario.seed);
  if (scenario.bundleId) options.bundleId = *scenario.bundleId;
  if (scenario.platform) options.platform = scenario.platform;
  if (options.dataDirectory.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "solvey-scenario-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return "no data directory could be made in the temporary folder";
    options.dataDirectory = pattern;
  }
  // Saved photos and videos go to the data directory too, never among the user's own pictures. The
  // media layer reads the variable at every save, so it is set before the app starts; it is taken only
  // as an absolute path.
  std::error_code error;
  const std::filesystem::path data = std::filesystem::absolute(options.dataDirectory, error);
  if (error) return "the data directory " + options.dataDirectory.string() + " has no absolute path";
  ::setenv("XDG_PICTURES_DIR", (data / "Pictures").c_str(), 1);
  // A file where the pictures folder should be: no album can be made in it, whoever runs the app (file
  // modes would not stop root).
  if (scenario.albumUnwritable) {
    std::filesystem::remove_all(data / "Pictures", error);
    std::ofstream(data / "Pictures") << "not a folder\n";
  }
  Vantori::Common::ApplicationManager::SetDebugPanelsAllowed(scenario.debugPanels);
  // The user's own pictures stay out of a run unless it names a folder of them.
  Vantori::Common::UI::BackgroundPictureFolder::SetLocation(
      scenario.backgrounds.value_or(std::filesystem::path()));
  // Shares are written down instead of reaching the desktop's opener: the handler appends the file it
  // is given to a list that expect_shared reads. The path is a positional parameter, never script text.
  Platform::MediaAsset::SetShareHandler(
      {"/bin/sh", "-c", "printf '%s\\n' \"$1\" >> \"$0\"", SharedList(data).string()});
  return {};
}

std::filesystem::path ScenarioSetup::SharedList(const std::filesystem::path& dataDirectory) {
  return dataDirectory / "shared.txt";
}

std::string ScenarioSetup::ApplyToEngine(const Scenario& scenario) {
  for (const auto& [key, value] : scenario.preferences) Engine::Preferences::SetInt(key, value);
  Platform::PermissionStore::Answers answers;
  // Ask adds no answer, which leaves that permission unanswered.
  for (const auto& [permission, start] : scenario.permissions) {
    if (start == PermissionStart::Granted) answers[permission] = Platform::PermissionAnswer::Granted;
    if (start == PermissionStart::Denied) answers[permission] = Platform::PermissionAnswer::Denied;
    if (start == PermissionStart::DeniedForever)
      answers[permission] = Platform::PermissionAnswer::DeniedForever;
  }
  if (!Platform::PermissionStore::Save(answers)) return "the permissions could not be stored";
  Platform::Permissions::SetAskUser(true);
  // By this point the preferences and permissions are already stored, and a failure here does not
  // take them back.
  if (scenario.language && !Platform::Localization::SetCurrentLanguage(*scenario.language))
    return "settings, key \"language\": no enabled language \"" + *scenario.language + "\"";
  return {};
}

}  // namespace Scenarios
