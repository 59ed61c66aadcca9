#pragma once

#include <array>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/Color.h"
#include "platform/camera/CameraBackend.h"
#include "platform/camera/synthetic/SyntheticCameraDevice.h"
#include "platform/camera/synthetic/SyntheticScene.h"

namespace Platform {

// The built-in camera source: the synthetic room seen by a back camera (index 0, world facing) and a
// front camera (index 1, user facing, mirrored). Stepped pacing makes frames in Pump from engine time
// (Time::UnscaledSinceStart), so a stepped clock gives the same frames every run; live pacing makes
// them on a worker thread at the camera's frame rate. A start completes after the options' start
// delay, or fails with fail-start; with fail-after the camera vanishes after that many seconds of
// running (reported once through Frames()) and every later start fails. Controls on the main thread.
class SyntheticCameraBackend : public CameraBackend {
 public:
  SyntheticCameraBackend(SyntheticCameraOptions options, CameraPacing pacing);
  ~SyntheticCameraBackend() override;

  std::string Describe() const override;
  int DeviceCount() const override { return 2; }
  SyntheticCameraDevice& Device(int index) override;
  Engine::AsyncOp<> Start(int index) override;
  Engine::AsyncOp<> Stop() override;
  FrameExchange& Frames() override { return frames_; }
  void Pump() override;

  const SyntheticCameraOptions& Options() const { return options_; }
  // The window light of the room: 1 is its usual level; the tint colours it (white is neutral).
  // Any thread; the next frame shows it.
  void SetRoomLight(float level, Engine::Color tint = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  // How the newest frame was made (frame index -1 before the first): a SyntheticScene with the same
  // options renders it again, or, with roomOnly, the room it shows without the person. Any thread.
  SyntheticShot LastShot() const;

 private:
  // What the main thread asks for; the producer acts on it.
  struct Request {
    bool changed = false;
    int device = -1;  // -1: stopped
    std::optional<Engine::AsyncOp<>> start;
    std::vector<Engine::AsyncOp<>> stops;
  };

  double Now() const;
  // Moves the camera on to `now`: acts on a request, finishes an opening, makes a due frame.
  void Advance(double now);
  void Produce(int device);
  // When Advance has something to do next; infinity when only a request can wake it.
  double NextDeadline() const;
  void RunWorker();

  const SyntheticCameraOptions options_;
  const CameraPacing pacing_;
  std::array<std::unique_ptr<SyntheticCameraDevice>, 2> devices_;
  FrameExchange frames_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  Request request_;
  bool quit_ = false;
  float roomLight_ = 1.0f;
  std::array<float, 3> roomTint_{1.0f, 1.0f, 1.0f};
  SyntheticShot lastShot_{.frameIndex = -1};

  // The producer's own state (the worker thread, or the main thread when stepped).
  SyntheticScene scene_;
  std::optional<Engine::AsyncOp<>> opening_;
  int openingDevice_ = -1;
  double openDoneAt_ = 0.0;
  int streaming_ = -1;
  double streamStartedAt_ = 0.0;
  double nextFrameAt_ = 0.0;
  double sceneSeconds_ = 0.0;
  std::int64_t frameIndex_ = 0;
  bool vanished_ = false;

  std::thread worker_;
};

}  // namespace Platform
