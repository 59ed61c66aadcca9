#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/camera/synthetic/SyntheticLook.h"
#include "tools/effect_quality/ChromakeyPeer.h"
#include "tools/effect_quality/EffectRig.h"
#include "tools/effect_quality/Report.h"

namespace EffectQuality {

// One scene of the synthetic camera through the real camera path and effect: the camera starts and
// settles on the empty room, the reference image is taken as the app prepares a recording, the effect
// is switched on, and every frame from the person's entrance until they have stood still for a while
// is scored against the camera's true masks and the ideal picture, with a peer judging the same
// frames. Main thread.
class SyntheticRun {
 public:
  struct Scene {
    std::string name;
    Platform::SyntheticLook look;
    // The plate itself holds the key colour: keying it is right when the reference shows it.
    bool outputDecides = false;
  };
  struct Settings {
    int width = 640;
    int height = 360;
    std::uint64_t seed = 1;
    std::filesystem::path strips;  // where the picture strips go; empty: none
    bool peers = true;
    ChromakeyPeer::Settings chromakey;
  };

  // Still room, noise, flicker, shadow, creased cloth, green object; the person holds still once
  // standing in each, so that flicker is measured everywhere.
  static std::vector<Scene> StandardScenes();

  // Nothing, with the reason, when the scene could not be run.
  static std::optional<Report::Row> Run(const Scene& scene, EffectKind kind, const Settings& settings,
                                        std::string* error);
};

}  // namespace EffectQuality
