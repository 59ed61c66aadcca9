#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/effect_quality/ChromakeyPeer.h"
#include "tools/effect_quality/EffectRig.h"
#include "tools/effect_quality/Report.h"

namespace EffectQuality {

// An outside recording through the real camera path and effect: its plate is the empty scene the
// reference image is taken from, then its frames are scored against its truth pictures in the
// common background-subtraction labels (0 room, 50 shadow counted as room, 255 foreground; 85 and
// 170 not scored), with a peer judging the same frames. Frames and truth pictures pair up in name
// order. Main thread.
class SequenceRun {
 public:
  struct Settings {
    std::filesystem::path frames;
    std::filesystem::path plate;
    std::filesystem::path truth;
    EffectKind kind = EffectKind::HideCloth;
    std::filesystem::path background;  // the picture for the room; empty: a test picture
    std::filesystem::path strips;      // empty: none
    bool peers = true;
    ChromakeyPeer::Settings chromakey;
  };

  // The PNG and JPEG files of a folder in name order; empty, with the reason, when there are none.
  static std::vector<std::filesystem::path> PictureFiles(const std::filesystem::path& folder,
                                                         std::string* error);

  // Nothing, with the reason, when the recording could not be run.
  static std::optional<Report::Row> Run(const Settings& settings, std::string* error);
};

}  // namespace EffectQuality
