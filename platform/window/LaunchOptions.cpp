/*
 * Passes on only the launch settings that were given, so an empty one overwrites nothing in the
 * engine.
 */
#include "platform/window/LaunchOptions.h"

#include "engine/core/Preferences.h"

namespace Platform {

void LaunchOptions::ApplyToEngine() const {
  if (!dataDirectory.empty()) Engine::Preferences::SetDirectory(dataDirectory);
  if (!bundleId.empty()) Engine::Application::SetIdentifier(bundleId);
  if (platform) Engine::Application::SetPlatform(*platform);
}

}  // namespace Platform
