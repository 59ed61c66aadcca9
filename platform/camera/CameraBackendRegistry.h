#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera/CameraBackend.h"

namespace Platform {

// The camera sources beyond the built-in synthetic one, by scheme ("v4l2", "file"): how to make a
// backend from the text after "scheme:", and which sources work now (for the default camera). The
// package's webcam source is registered from the start; tests and later sources add their own. Any
// thread.
class CameraBackendRegistry {
 public:
  // Makes a backend for `argument` (empty: the source's own default); null when it cannot, with the
  // reason logged.
  using Factory = std::function<std::unique_ptr<CameraBackend>(const std::string& argument, CameraPacing)>;
  // Arguments of the sources that can capture now, best first; an empty list when none.
  using Discovery = std::function<std::vector<std::string>()>;

  struct Source {
    Factory factory;
    Discovery discovery;
  };

  // Adds the scheme, replacing an earlier registration of it.
  static void Register(std::string scheme, Factory factory, Discovery discovery = {});
  static std::optional<Source> Find(std::string_view scheme);
  static void Unregister(std::string_view scheme);
  static bool IsRegistered(std::string_view scheme);

  // Null when the scheme is not registered or its factory fails.
  static std::unique_ptr<CameraBackend> Create(std::string_view scheme, const std::string& argument,
                                               CameraPacing pacing);
  // Empty when the scheme is not registered or has no discovery.
  static std::vector<std::string> Discover(std::string_view scheme);
};

}  // namespace Platform
