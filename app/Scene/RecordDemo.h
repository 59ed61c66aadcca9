#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace Vantori::Common {
class DeviceCameraManager;
class DeviceShakeDetector;
class RecordingManager;
}  // namespace Vantori::Common

namespace Vantori::Scene {

// One take without the screens: once the camera runs and the room has been empty for a moment, it
// prepares the take as the pre-record button does (shake tracking, the reference image, the camera
// locked), records for the set length through the recording manager, saves the finished video to the
// album and reports where it went. Then the app quits. Main thread only.
class RecordDemo : public Engine::Component {
 public:
  // Seconds the room stays empty before the take is prepared.
  static constexpr float PrepareAfterSeconds = 1.0f;
  // From the preparation to the start: more than the reference image's settling time.
  static constexpr float StartAfterSeconds = 0.5f;
  // How long after the take's end the demo still waits for its file.
  static constexpr double GiveUpAfterSeconds = 30.0;

  void SetDuration(int seconds) { duration_ = seconds; }
  // The user's microphone option for the take.
  void SetAudioEnabled(bool enabled) { audio_ = enabled; }
  // Called once with the saved file, or nothing when the take or the save failed.
  void SetFinished(std::function<void(const std::optional<std::filesystem::path>&)> finished) {
    finished_ = std::move(finished);
  }
  bool IsFinished() const { return done_; }

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  // Shared with the callbacks of the recording and the album, which may come after the demo has gone.
  struct Progress {
    bool failed = false;
    bool answered = false;
    std::optional<std::filesystem::path> saved;
  };

  Engine::Routine Take();
  std::function<bool()> CameraShows();
  std::function<bool()> TakeOver(double deadline);
  std::function<bool()> SaveAnswered();
  void StartTake();
  void SaveTake();
  void Finish(const std::optional<std::filesystem::path>& saved);

  int duration_ = 3;
  bool audio_ = true;
  std::function<void(const std::optional<std::filesystem::path>&)> finished_;
  Engine::Ref<Common::DeviceCameraManager> camera_;
  Engine::Ref<Common::RecordingManager> recording_;
  Engine::Ref<Common::DeviceShakeDetector> shake_;
  bool done_ = false;
  std::shared_ptr<Progress> progress_ = std::make_shared<Progress>();
  std::uint64_t savedToken_ = 0;
  std::uint64_t answerToken_ = 0;
};

}  // namespace Vantori::Scene
