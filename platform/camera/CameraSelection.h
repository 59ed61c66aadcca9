#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/camera/CameraBackend.h"
#include "platform/camera/synthetic/SyntheticCameraOptions.h"

namespace Platform {

// Which camera source the app uses, as the --camera option names it:
// "synthetic[:WxH][,fps=N][,seed=N][,fail-start][,fail-after=SECONDS]", "v4l2[:/dev/videoN]",
// "file:PATH"; the automatic default is the first working webcam, else the synthetic camera. A plain
// value; making the backend is the only step that touches devices.
class CameraSelection {
 public:
  // The automatic default.
  CameraSelection() = default;

  // Nullopt for a text of none of the forms above; `error` then says why.
  static std::optional<CameraSelection> Parse(std::string_view text, std::string* error = nullptr);
  static CameraSelection Synthetic(SyntheticCameraOptions options);
  // The forms, for help and error texts.
  static std::string_view Forms();

  bool IsAutomatic() const { return scheme_.empty(); }
  // "synthetic", "v4l2", "file", or empty for the automatic default.
  const std::string& Scheme() const { return scheme_; }
  // The text after "scheme:" (for v4l2 and file).
  const std::string& Argument() const { return argument_; }
  const SyntheticCameraOptions& SyntheticOptions() const { return synthetic_; }

  // A source that is not available (its scheme not registered, or its factory failing) logs a warning
  // and falls back to the synthetic camera, so the app always has a picture. Never null.
  std::unique_ptr<CameraBackend> CreateBackend(CameraPacing pacing) const;

 private:
  std::string scheme_;
  std::string argument_;
  SyntheticCameraOptions synthetic_;
};

}  // namespace Platform
