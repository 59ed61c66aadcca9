#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/AsyncOp.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Platform {
class MediaAsset;
class Recorder;
}  // namespace Platform

namespace Vantori::Common {

class RecordingManager;

// Brings the takes a crash cut off to the user's album. At its first frame it asks the scene's recorder
// to recover them; then it saves each recovered take, one after the other, to the recording manager's
// album and deletes its cache copy once it is saved. A take that could not be saved keeps its cache
// copy, which the next start offers again. Main thread only; the recovery and the file work run on the
// platform's workers.
class RecoveredTakeSaver : public Engine::Component {
 protected:
  void OnFirstFrame() override;

 private:
  void OnRecovered(const Engine::AsyncOp<>& recovery);
  // Saves the take at `index`, and once that has been answered the ones after it.
  void SaveFrom(std::size_t index);

  Engine::Ref<Platform::Recorder> _recorder;
  Engine::Ref<RecordingManager> _recordingManager;
  std::vector<std::shared_ptr<Platform::MediaAsset>> _takes;
};

}  // namespace Vantori::Common
