/*
 * Turns the text of a camera option into a selection, and a selection into a backend. For a webcam
 * or a file, parsing checks only the form of the text, so a path that leads nowhere shows up
 * later, when the backend is made or started. CreateBackend asks the registry for the source and
 * ends at the synthetic camera on each path that yields none, so its callers need no null check.
 */
#include "platform/camera/CameraSelection.h"

#include "engine/core/Log.h"
#include "platform/camera/CameraBackendRegistry.h"
#include "platform/camera/synthetic/SyntheticCameraBackend.h"

namespace Platform {

namespace {

constexpr std::string_view kSynthetic = "synthetic";
constexpr std::string_view kV4l2 = "v4l2";
constexpr std::string_view kFile = "file";
// The webcam source that the automatic default looks for.
constexpr std::string_view kWebcamScheme = kV4l2;

std::string Label(std::string_view scheme, const std::string& argument) {
  return argument.empty() ? std::string(scheme) : std::string(scheme) + ":" + argument;
}

}  // namespace

std::string_view CameraSelection::Forms() {
  return "synthetic[:WxH][,fps=N][,seed=N][,fail-start][,fail-after=SECONDS], v4l2[:/dev/videoN] or "
         "file:PATH";
}

CameraSelection CameraSelection::Synthetic(SyntheticCameraOptions options) {
  CameraSelection selection;
  selection.scheme_ = std::string(kSynthetic);
  selection.synthetic_ = std::move(options);
  return selection;
}

std::optional<CameraSelection> CameraSelection::Parse(std::string_view text, std::string* error) {
  const auto colon = text.find(':');
  // Without a colon, substr(0, npos) takes the whole text, so "v4l2" is its own scheme. Only the
  // first colon splits: "file:/a:b" gives the argument "/a:b".
  const std::string_view scheme = text.substr(0, colon);
  const bool hasArgument = colon != std::string_view::npos;
  const std::string argument(hasArgument ? text.substr(colon + 1) : std::string_view());

  // Tests the prefix, not the split scheme, because options may follow without a colon:
  // "synthetic,fps=15" would have itself as its scheme.
  if (text.starts_with(kSynthetic)) {
    auto options = SyntheticCameraOptions::Parse(text, error);
    if (!options) return std::nullopt;
    return Synthetic(std::move(*options));
  }
  if (scheme == kV4l2 || scheme == kFile) {
    // A bare "v4l2" passes with an empty argument, but "v4l2:" is refused.
    if (hasArgument && argument.empty()) {
      if (error) *error = "nothing after '" + std::string(scheme) + ":'";
      return std::nullopt;
    }
    if (scheme == kFile && !hasArgument) {
      if (error) *error = "a file camera needs its path: file:PATH";
      return std::nullopt;
    }
    CameraSelection selection;
    selection.scheme_ = std::string(scheme);
    selection.argument_ = argument;
    return selection;
  }
  if (error) *error = "unknown camera '" + std::string(text) + "'; expected " + std::string(Forms());
  return std::nullopt;
}

std::unique_ptr<CameraBackend> CameraSelection::CreateBackend(CameraPacing pacing) const {
  if (scheme_ == kSynthetic) return std::make_unique<SyntheticCameraBackend>(synthetic_, pacing);

  if (IsAutomatic()) {
    // Keeps the first webcam, in the order discovered, whose factory returns a backend; the others
    // are passed over.
    for (const std::string& found : CameraBackendRegistry::Discover(kWebcamScheme)) {
      if (auto backend = CameraBackendRegistry::Create(kWebcamScheme, found, pacing)) return backend;
    }
    Engine::Log::Info("[CameraSelection] No webcam found; using the synthetic camera");
  } else if (!CameraBackendRegistry::IsRegistered(scheme_)) {
    Engine::Log::Warning("[CameraSelection] The " + scheme_ +
                         " camera is not available yet; using the synthetic camera");
  } else if (auto backend = CameraBackendRegistry::Create(scheme_, argument_, pacing)) {
    return backend;
  } else {
    Engine::Log::Warning("[CameraSelection] Could not open the camera " + Label(scheme_, argument_) +
                         "; using the synthetic camera");
  }
  // Each fallback ends here with default synthetic options, since only Synthetic() fills
  // synthetic_.
  return std::make_unique<SyntheticCameraBackend>(synthetic_, pacing);
}

}  // namespace Platform
