#include "platform/camera/CameraBackendRegistry.h"

#include <algorithm>
#include <mutex>

#include "platform/camera/file/FileCameraBackend.h"
#include "platform/camera/v4l2/V4l2Backend.h"

namespace Platform {

namespace {

struct Entry {
  std::string scheme;
  CameraBackendRegistry::Source source;
};

struct Entries {
  std::mutex mutex;
  std::vector<Entry> list;
};

// The package's own sources are listed here rather than by static objects in their files: the layers
// are static libraries, and a file nothing refers to would be left out of the app.
Entries& GetEntries() {
  static Entries entries{
      {},
      {{"v4l2", {&V4l2Backend::Create, &V4l2Backend::Discover}}, {"file", {&FileCameraBackend::Create, {}}}}};
  return entries;
}

}  // namespace

void CameraBackendRegistry::Register(std::string scheme, Factory factory, Discovery discovery) {
  Entries& e = GetEntries();
  std::lock_guard lock(e.mutex);
  std::erase_if(e.list, [&](const Entry& entry) { return entry.scheme == scheme; });
  e.list.push_back({std::move(scheme), {std::move(factory), std::move(discovery)}});
}

std::optional<CameraBackendRegistry::Source> CameraBackendRegistry::Find(std::string_view scheme) {
  Entries& e = GetEntries();
  std::lock_guard lock(e.mutex);
  for (const Entry& entry : e.list) {
    if (entry.scheme == scheme) return entry.source;
  }
  return std::nullopt;
}

void CameraBackendRegistry::Unregister(std::string_view scheme) {
  Entries& e = GetEntries();
  std::lock_guard lock(e.mutex);
  std::erase_if(e.list, [&](const Entry& entry) { return entry.scheme == scheme; });
}

bool CameraBackendRegistry::IsRegistered(std::string_view scheme) {
  Entries& e = GetEntries();
  std::lock_guard lock(e.mutex);
  return std::any_of(e.list.begin(), e.list.end(),
                     [&](const Entry& entry) { return entry.scheme == scheme; });
}

std::unique_ptr<CameraBackend> CameraBackendRegistry::Create(std::string_view scheme,
                                                             const std::string& argument,
                                                             CameraPacing pacing) {
  // Called outside the lock: a factory may take its time opening a device.
  const auto source = Find(scheme);
  return source && source->factory ? source->factory(argument, pacing) : nullptr;
}

std::vector<std::string> CameraBackendRegistry::Discover(std::string_view scheme) {
  const auto source = Find(scheme);
  return source && source->discovery ? source->discovery() : std::vector<std::string>{};
}

}  // namespace Platform
