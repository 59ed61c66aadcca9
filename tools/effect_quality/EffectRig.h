#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/Scene/LiveViewScene.h"
#include "engine/core/ManualClock.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/CameraFrame.h"

namespace Vantori::Solvey::PostProcessing {
class SolveyModule;
}

namespace EffectQuality {

// Which of the effect's two drawings a run scores.
enum class EffectKind {
  HideCloth,   // "Custom/SolveyEffect" pass 0: the cloth shows the reference image
  ReplaceRoom  // "Custom/SolveyBG": the room shows the background picture
};

// The app's camera scene on a stepped camera: the camera package's manager and the app's camera
// manager with the real effect module, the managers the module finds, on a fixed clock of 30 frames
// a second. It takes the reference image as the app prepares a recording and reads back what the
// effect drew. Owns its scene and, while it lives, the engine's clock. Main thread only.
class EffectRig {
 public:
  static constexpr double kFrameSeconds = 1.0 / 30.0;

  EffectRig(std::unique_ptr<Platform::CameraBackend> backend, EffectKind kind);
  ~EffectRig();
  EffectRig(const EffectRig&) = delete;
  EffectRig& operator=(const EffectRig&) = delete;

  // Starts the camera and steps until its first frame is drawn; false with the reason.
  bool Start(std::string* error);
  // One frame; true when the camera brought a new one.
  bool Step();
  double Seconds() const { return clock_->Now(); }

  // As the pre-record button: asks the effect for a reference image and raises the recording
  // manager's OnPreRecord, on which the effect locks the camera.
  void RequestReference();
  // The reference image has been taken (from a frame later than the settling time).
  bool ReferenceTaken() const;
  // Draws the effect from now on: with the background picture (RGBA of the frame's size) for
  // ReplaceRoom, through pass 0 of the effect material for HideCloth.
  void Enable(std::span<const std::uint8_t> background, int width, int height);

  // The newest frame the effect drew; null before the first.
  const Platform::CameraFrame* Frame() const;
  // What the effect drew and drew with, as RGBA bytes of the frame's size; empty before the first frame.
  std::span<const std::uint8_t> Output() const;
  std::span<const std::uint8_t> Reference() const;
  std::span<const std::uint8_t> Background() const;
  // The effect's decision for the newest frame, 0 to 255, as its kernel computes it: how much of the
  // reference it shows (HideCloth), or how much of the live frame it keeps over the picture
  // (ReplaceRoom). Empty before the first drawn frame.
  void Decision(std::vector<std::uint8_t>& mask) const;

  Platform::CameraBackend* Backend() const;
  EffectKind Kind() const { return kind_; }

 private:
  Vantori::Solvey::PostProcessing::SolveyModule* Module() const;

  EffectKind kind_;
  std::shared_ptr<Engine::ManualClock> clock_;
  std::unique_ptr<Engine::Scene> scene_;
  std::optional<Vantori::Scene::LiveViewScene> liveView_;
  std::unique_ptr<Engine::Texture2D> background_;
  std::int64_t lastFrame_ = -1;
};

}  // namespace EffectQuality
