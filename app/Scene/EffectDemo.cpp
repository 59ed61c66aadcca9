/*
 * Shows two effects on one camera, each in its own half of the screen. Add narrows the live view
 * to the left half, builds the right half and wires a second effect to a demo component. While the
 * demo is enabled, the camera's frame event drives that second effect, whose output texture goes
 * into the right-hand image once it is initialized. The update waits for a camera picture and
 * then, a single time, locks the camera and has both effects take their reference image. The two
 * painted backgrounds are owned by the demo.
 */
#include "app/Scene/EffectDemo.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "app/Common/Scripts/Constants.h"
#include "app/Common/Scripts/Managers/DeviceCameraManager.h"
#include "app/Common/Scripts/UI/BackgroundImageData.h"
#include "app/Scene/LiveViewScene.h"
#include "app/_Solvey/Scripts/SolveyModule.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"
#include "platform/camera/CameraManager.h"

namespace Vantori::Scene {

namespace {

// A beach at noon: sky, sun, sea and sand, in bands that keep their proportions at any size.
std::unique_ptr<Engine::Texture2D> PaintBeach(int width, int height) {
  auto picture = std::make_unique<Engine::Texture2D>(width, height);
  std::span<std::uint8_t> pixels = picture->RawData();
  const float sunX = 0.7f * static_cast<float>(width);
  const float sunY = 0.22f * static_cast<float>(height);
  // Taken from the shorter side, so the sun is equally large in both orientations: 0.07 × 720 =
  // 50.4 pixels.
  const float sunRadius = 0.07f * static_cast<float>(std::min(width, height));
  for (int y = 0; y < height; ++y) {
    // The relative height of the row's centre. With 1280 rows, sky fills rows 0 to 703, sea 704 to
    // 921 and sand the rest.
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    for (int x = 0; x < width; ++x) {
      float r, g, b;
      if (v < 0.55f) {
        // Runs from 0 to 1 down the sky, taking red from 0.35 to 0.75 and green from 0.6 to 0.85.
        const float t = v / 0.55f;
        r = 0.35f + 0.4f * t;
        g = 0.6f + 0.25f * t;
        b = 0.95f;
        if (std::hypot(static_cast<float>(x) - sunX, static_cast<float>(y) - sunY) < sunRadius) {
          r = 1.0f, g = 0.92f, b = 0.55f;
        }
      } else if (v < 0.72f) {
        // A ripple of at most 0.04 that repeats about every 126 pixels along a row; the v term
        // shifts it from row to row.
        const float wave = 0.04f * std::sin(static_cast<float>(x) * 0.05f + v * 60.0f);
        r = 0.05f, g = 0.42f + wave, b = 0.62f + wave;
      } else {
        r = 0.93f, g = 0.82f, b = 0.6f;
      }
      // Four bytes per pixel, row after row. The colours above stay within 0..1, so each product
      // fits a byte.
      std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
      p[0] = static_cast<std::uint8_t>(r * 255.0f);
      p[1] = static_cast<std::uint8_t>(g * 255.0f);
      p[2] = static_cast<std::uint8_t>(b * 255.0f);
      p[3] = 255;
    }
  }
  picture->Apply();
  return picture;
}

}  // namespace

// Defined here, where Texture2D is a complete type: the header only declares it, and the
// unique_ptr members need the full type to delete their pictures.
EffectDemo::EffectDemo() = default;
EffectDemo::~EffectDemo() = default;

EffectDemo& EffectDemo::Add(LiveViewScene& liveView) {
  Engine::RectTransform* cameraView = liveView.CameraView();
  Engine::UiElements::Stretch(*cameraView, {0.0f, 0.0f}, {0.5f, 1.0f});

  Engine::SceneObject& canvas = cameraView->Parent()->Owner();  // the live view's canvas holds its view
  Engine::RectTransform& view = Engine::UiElements::Element(canvas, "Background View");
  Engine::UiElements::Stretch(view, {0.5f, 0.0f}, {1.0f, 1.0f});
  view.Owner().AddComponent<Engine::RectMask>();
  Engine::SceneObject& output = Engine::UiElements::Element(view.Owner(), "Background Output").Owner();
  auto& image = output.AddComponent<Engine::RawImage>();
  image.SetRaycastTarget(false);
  // Black until the effect has an output; the initialized handler sets the texture and white
  // together.
  image.SetColor(Engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  output.AddComponent<Engine::AspectRatioFitter>().SetAspectMode(
      Engine::AspectRatioFitter::AspectMode::EnvelopeParent);

  Engine::SceneObject& object = canvas.GetScene().CreateObject("Effect Demo");
  // Inactive while the references are filled in: OnEnable subscribes through camera_ and would
  // find nothing to subscribe to if it ran before that is set.
  object.SetActive(false);
  auto& demo = object.AddComponent<EffectDemo>();
  demo.camera_ = liveView.Camera();
  demo.backgroundView_ = &image;
  demo.portrait_ = PaintBeach(720, 1280);
  demo.landscape_ = PaintBeach(1280, 720);
  auto& effect = object.AddComponent<Solvey::PostProcessing::SolveyModule>();
  // Fed by the demo alone: kept off the recording and orientation events, which belong to the
  // camera's effect.
  effect.Engine::Component::SetEnabled(false);
  demo.backgroundEffect_ = &effect;
  // Added before the object becomes active, so an initialization during activation is not missed.
  effect.OnInitialized.Add(&demo, &EffectDemo::OnBackgroundEffectInitialized);
  object.SetActive(true);
  // Made second, it has put its own entries into the debug panel: the camera's effect takes it back.
  if (auto* cameraEffect = demo.camera_ ? demo.camera_->PostProcessingModule() : nullptr)
    cameraEffect->OnReset();
  return demo;
}

void EffectDemo::OnEnable() {
  if (Common::DeviceCameraManager* camera = camera_.Get(); camera && camera->CameraManager()) {
    camera->CameraManager()->OnFrameReady().Add(this, &EffectDemo::OnCameraFrame);
  }
}

// Mirrors OnEnable with the same tests, so a camera that has gone away in the meantime is skipped.
void EffectDemo::OnDisable() {
  if (Common::DeviceCameraManager* camera = camera_.Get(); camera && camera->CameraManager()) {
    camera->CameraManager()->OnFrameReady().Remove(this, &EffectDemo::OnCameraFrame);
  }
}

void EffectDemo::OnCameraFrame() {
  Common::DeviceCameraManager* camera = camera_.Get();
  auto* effect = backgroundEffect_.Get();
  // A direct call, so the second effect gets its frames even while its component is disabled.
  if (camera && effect) effect->ProcessFrame(camera->CameraManager()->CameraTexture());
}

void EffectDemo::OnBackgroundEffectInitialized(Engine::RenderTexture* output) {
  Engine::RawImage* image = backgroundView_.Get();
  if (!image || !output) return;
  image->SetTexture(output);
  image->SetColor(Engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
  if (auto* fitter = image->Owner().GetComponent<Engine::AspectRatioFitter>()) {
    // Both sides are cast first, as an integer division would give 0 for a portrait output: 720 ×
    // 1280 must yield 0.5625.
    fitter->SetAspectRatio(static_cast<float>(output->Width()) / static_cast<float>(output->Height()));
  }
}

void EffectDemo::OnUpdate() {
  Common::DeviceCameraManager* camera = camera_.Get();
  auto* effect = backgroundEffect_.Get();
  // The time counts from the engine's start, not the camera's: if the first output texture comes
  // after RequestSeconds, the request goes out in the first update that sees it.
  if (requested_ || !camera || !effect || !camera->OutputTexture() ||
      Engine::Time::SinceStart() < RequestSeconds) {
    return;
  }
  // Keeps later updates from locking the camera and taking the reference again.
  requested_ = true;
  // As a recording is prepared: the camera locked once, then both effects take the empty room.
  camera->SetAllCameraModesToLockedAndStorePreviousValues(
      Common::Constants::CameraSettingsStoreKeyPostProcessingModule, false);
  camera->PrepareEffectWithReferenceImage();
  camera->EnableEffect();
  effect->PrepareEffectWithReferenceImage();
  effect->SetEnabled(true);
  // Plain pointers into pictures the demo keeps owning, portrait first.
  effect->SetBackgroundImageData({portrait_.get(), landscape_.get()});
}

}  // namespace Vantori::Scene
