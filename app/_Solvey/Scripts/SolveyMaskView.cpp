#include "app/_Solvey/Scripts/SolveyMaskView.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "platform/camera/CameraManager.h"

namespace Vantori::Solvey {

namespace {

// The tint's colour and its strength where the decision is whole.
constexpr std::uint8_t kTint[3] = {255, 0, 255};
constexpr float kStrength = 0.6f;

}  // namespace

void SolveyMaskView::SetShown(bool shown) {
  _shown = shown;
  if (!shown) ShowOverlay(false);
}

void SolveyMaskView::OnDisable() {
  ShowOverlay(false);
}

void SolveyMaskView::ShowOverlay(bool show) {
  if (Engine::RawImage* overlay = _overlay.Get()) overlay->SetEnabled(show);
}

void SolveyMaskView::OnLateUpdate() {
  if (!_shown) return;
  auto* camera = GetScene().Find<Common::DeviceCameraManager>(Engine::Inactive::Include);
  auto* module =
      camera ? dynamic_cast<PostProcessing::SolveyModule*>(camera->PostProcessingModule()) : nullptr;
  const Engine::Texture2D* frame =
      camera && camera->CameraManager() ? camera->CameraManager()->CameraTexture() : nullptr;
  // Without a reference image of the empty scene the effect decides nothing yet.
  const bool deciding = module && frame && module->IsEnabled() &&
                        module->CurrentReferenceImageState() ==
                            PostProcessing::SolveyModule::ReferenceImageState::ReferenceImageValid;
  if (!deciding) {
    ShowOverlay(false);
    return;
  }
  const int width = frame->Width();
  const int height = frame->Height();
  _weights.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  if (!module->DrawDecision(*frame, _weights.data())) {
    ShowOverlay(false);
    return;
  }
  if (!_tint || _tint->Width() != width || _tint->Height() != height) {
    _tint = std::make_unique<Engine::Texture2D>(width, height);
    _tint->SetName("Mask View");
  }
  // With a background picture the decision is the person's share; the tint shows what is replaced.
  const bool personShare = module->DoSolveyBG();
  std::span<std::uint8_t> rgba = _tint->RawData();
  for (std::size_t i = 0; i < _weights.size(); ++i) {
    const float decided = std::clamp(personShare ? 1.0f - _weights[i] : _weights[i], 0.0f, 1.0f);
    rgba[i * 4] = kTint[0];
    rgba[i * 4 + 1] = kTint[1];
    rgba[i * 4 + 2] = kTint[2];
    rgba[i * 4 + 3] = static_cast<std::uint8_t>(decided * kStrength * 255.0f + 0.5f);
  }
  _tint->Apply();
  if (Engine::RawImage* overlay = _overlay.Get()) {
    // The same part of the picture as the camera's picture under it shows.
    if (const Engine::SceneObject* parent = overlay->Owner().Parent())
      if (const auto* picture = parent->GetComponent<Engine::RawImage>())
        overlay->SetUvRect(picture->UvRect());
    overlay->SetTexture(_tint.get());
    overlay->SetEnabled(true);
  }
}

}  // namespace Vantori::Solvey
