/*
 * Works out the user's config, cache and data folders from the environment, with a fixed folder
 * under home as the fallback; paths are only put together here, without touching the disk.
 */
#include "platform/media/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace Platform {

namespace {

std::filesystem::path UnderHome(const char* folder) {
  const std::filesystem::path home = XdgPaths::Home();
  // An empty home stays empty, since joining it would give the relative path ".config", which
  // depends on the working directory.
  return home.empty() ? home : home / folder;
}

}  // namespace

std::filesystem::path XdgPaths::AbsoluteVariable(const char* name) {
  const char* value = std::getenv(name);
  // An empty value fails the second test too, its first character being the terminator.
  if (value == nullptr || *value != '/') return {};
  return value;
}

std::filesystem::path XdgPaths::Home() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

std::filesystem::path XdgPaths::ConfigHome() {
  std::filesystem::path config = AbsoluteVariable("XDG_CONFIG_HOME");
  return config.empty() ? UnderHome(".config") : config;
}

std::filesystem::path XdgPaths::CacheHome() {
  std::filesystem::path cache = AbsoluteVariable("XDG_CACHE_HOME");
  return cache.empty() ? UnderHome(".cache") : cache;
}

std::filesystem::path XdgPaths::DataHome() {
  std::filesystem::path data = AbsoluteVariable("XDG_DATA_HOME");
  return data.empty() ? UnderHome(".local/share") : data;
}

}  // namespace Platform
