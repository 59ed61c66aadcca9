/*
 * Runs the app's live view without a real clock and reads back what the effect drew. Each Step
 * advances a manual clock by one frame and ticks the scene, which carries the camera's picture
 * through the effect module. A run calls Start, then RequestReference, steps until ReferenceTaken,
 * and then calls Enable. The readers look up the camera and module on every call and give null or
 * empty when either is missing.
 */
#include "tools/effect_quality/EffectRig.h"

#include <algorithm>
#include <exception>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/Managers/RecordingManager.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"
#include "engine/render/RenderTexture.h"
#include "platform/camera/CameraManager.h"

namespace EffectQuality {

namespace {

using Vantori::Solvey::PostProcessing::SolveyModule;

// The camera's start takes a quarter of a second; anything much longer means it will not come.
constexpr int kStartFrames = 90;

Engine::Template SolveyEffect() {
  return {"Solvey Effect", [](Engine::SceneObject& root) { root.AddComponent<SolveyModule>(); }};
}

std::span<const std::uint8_t> PixelsOf(const Engine::RenderTexture* texture) {
  return texture ? texture->Rgba() : std::span<const std::uint8_t>();
}

}  // namespace

EffectRig::EffectRig(std::unique_ptr<Platform::CameraBackend> backend, EffectKind kind)
    : kind_(kind), clock_(std::make_shared<Engine::ManualClock>()) {
  // The clock is replaced before the scene is built, so the scene is set up on the rig's time from
  // the beginning.
  Engine::Time::SetClock(clock_);
  scene_ = std::make_unique<Engine::Scene>();
  liveView_.emplace(*scene_, Platform::CameraSelection(), Platform::CameraPacing::Stepped, SolveyEffect());
  // The backend has to be in place before Start opens the camera. Without a camera manager it is
  // not moved from and ends with the parameter.
  if (auto* camera = liveView_->Camera(); camera && camera->CameraManager()) {
    camera->CameraManager()->SetBackend(std::move(backend));
  }
}

// The live view was built on the scene, so it goes first, and the system clock returns only after
// both are gone. The background texture, which the camera was given by raw pointer, is a member
// and so outlives them.
EffectRig::~EffectRig() {
  liveView_.reset();
  scene_.reset();
  Engine::Time::SetClock(std::make_shared<Engine::SystemClock>());
}

bool EffectRig::Start(std::string* error) {
  const Engine::AsyncOp<> start = liveView_->StartCamera();
  // 90 steps of 1/30 second allow 3 seconds of rig time. The wait also covers the effect's output,
  // because a camera frame can exist before anything has been drawn from it.
  for (int i = 0; i < kStartFrames && !(start.IsDone() && Frame() && !Output().empty()); ++i) Step();
  if (start.IsDone() && !start.Succeeded()) {
    try {
      // The failure is held as an exception pointer, so it has to be rethrown to get at its text.
      std::rethrow_exception(start.Fault());
    } catch (const std::exception& fault) {
      if (error) *error = fault.what();
    }
    return false;
  }
  if (!Frame() || Output().empty()) {
    if (error) *error = "the camera gave no frame the effect drew";
    return false;
  }
  return true;
}

bool EffectRig::Step() {
  clock_->Advance(kFrameSeconds);
  scene_->Tick();
  const Platform::CameraFrame* frame = Frame();
  // A tick may bring no new picture, so the frame index decides: indices 0, 0, 1 give true, false,
  // true. The stored index starts at -1 so that frame 0 counts as new.
  if (!frame || frame->image.frameIndex == lastFrame_) return false;
  lastFrame_ = frame->image.frameIndex;
  return true;
}

void EffectRig::RequestReference() {
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  if (!camera) return;
  camera->PrepareEffectWithReferenceImage();
  // Inactive objects are searched too, so the recording manager is found even while its object is
  // switched off.
  if (auto* recording = scene_->Find<Vantori::Common::RecordingManager>(Engine::Inactive::Include)) {
    recording->OnPreRecord.Raise();
  }
}

bool EffectRig::ReferenceTaken() const {
  const SolveyModule* module = Module();
  if (!module) return false;
  const auto state = module->CurrentReferenceImageState();
  // Both states count, since the picture itself is already there while its blur is still to come.
  return state == SolveyModule::ReferenceImageState::ReferenceImageHasBeenSet_BlurStillRequired ||
         state == SolveyModule::ReferenceImageState::ReferenceImageValid;
}

void EffectRig::Enable(std::span<const std::uint8_t> background, int width, int height) {
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  if (!camera) return;
  // The camera gets only pointers to the texture, so the rig keeps it alive. For HideCloth the
  // picture and its size are ignored.
  if (kind_ == EffectKind::ReplaceRoom) {
    background_ = std::make_unique<Engine::Texture2D>(width, height);
    background_->SetRgba(background);
    camera->SetBackgroundImage({background_.get(), background_.get()});
  } else if (SolveyModule* module = Module()) {
    module->SetDoSolveyBG(false);
    module->SetSelectEffect(0);
  }
  camera->EnableEffect();
}

const Platform::CameraFrame* EffectRig::Frame() const {
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  return camera && camera->CameraManager() ? camera->CameraManager()->CurrentFrame() : nullptr;
}

std::span<const std::uint8_t> EffectRig::Output() const {
  const SolveyModule* module = Module();
  return module ? PixelsOf(module->Final()) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> EffectRig::Reference() const {
  const SolveyModule* module = Module();
  return module ? PixelsOf(module->ReferenceImage()) : std::span<const std::uint8_t>();
}

std::span<const std::uint8_t> EffectRig::Background() const {
  const SolveyModule* module = Module();
  return module ? PixelsOf(module->BackgroundTexture()) : std::span<const std::uint8_t>();
}

void EffectRig::Decision(std::vector<std::uint8_t>& mask) const {
  // Cleared first, so that every early return leaves the mask empty rather than holding the
  // previous frame's.
  mask.clear();
  const SolveyModule* module = Module();
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  const Engine::Texture2D* frame =
      camera && camera->CameraManager() ? camera->CameraManager()->CameraTexture() : nullptr;
  if (!module || !frame || !module->Final()) return;
  const int width = frame->Width();
  const int height = frame->Height();
  std::vector<float> weights(static_cast<std::size_t>(width) * height);
  // The kernels' own weights from what the effect drew with: the numbers that decided the pixels.
  if (!module->DrawDecision(*frame, weights.data())) return;
  mask.resize(weights.size());
  for (std::size_t i = 0; i < weights.size(); ++i) {
    // Clamping keeps the value within a byte and adding 0.5 rounds to the nearest level: a weight
    // of 0.5 gives 128, and 1.2 gives 255.
    mask[i] = static_cast<std::uint8_t>(std::clamp(weights[i], 0.0f, 1.0f) * 255.0f + 0.5f);
  }
}

Platform::CameraBackend* EffectRig::Backend() const {
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  return camera && camera->CameraManager() ? camera->CameraManager()->Backend() : nullptr;
}

// The cast gives null when the camera carries another kind of module, which callers treat like
// having none.
SolveyModule* EffectRig::Module() const {
  Vantori::Common::DeviceCameraManager* camera = liveView_->Camera();
  return camera ? dynamic_cast<SolveyModule*>(camera->PostProcessingModule()) : nullptr;
}

}  // namespace EffectQuality
