/*
 * Works out how far to turn a picture and how its shape compares with the target's, then leaves
 * the drawing to the aspect-fill material. Rotation and ratios belong together, because the ratios
 * compare the source with the target as it is seen after the turn. The material is shared by all
 * calls, so each draw writes all three properties before the blit and nothing carries over from
 * the draw before.
 */
#include "app/Common/Scripts/PostProcessing/AspectFill_Rotate_BlitHelper.h"

#include "app/Common/Scripts/PostProcessing/AspectFillBlitShader.h"
#include "app/Common/Scripts/UI/DeviceOrientation/DeviceOrientationManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace Vantori::Common::Postprocessing {

namespace {

using ::Common::Scripts::UI::DeviceOrientation;
using ::Common::Scripts::UI::DeviceOrientationManager;

// The casts keep the fraction that integer division would drop: 1080 by 1920 gives 0.5625, not 0.
// The height must not be zero, which the caller checks first.
double Aspect(const Engine::Texture& texture) {
  return static_cast<double>(texture.Width()) / static_cast<double>(texture.Height());
}

}  // namespace

void AspectFill_Rotate_BlitHelper::InitIfNecessary() {
  if (_isInitDone) return;
  // Set before the work, so the set-up is tried once per process and no second material is made.
  _isInitDone = true;
  // Register replaces an earlier entry of the same name, so a shader that is already there is left
  // alone.
  if (!Engine::Shader::IsRegistered(AspectFillBlitShader::Name)) AspectFillBlitShader::Register();
  _aspectFillBlitMaterial = new Engine::Material(Engine::Shader::Find(AspectFillBlitShader::Name));
}

void AspectFill_Rotate_BlitHelper::BlitWithDeviceRotation(const Engine::Texture* sourceTexture,
                                                          Engine::RenderTexture* targetRenderTexture) {
  if (targetRenderTexture == nullptr) {
    Engine::Log::Error("[BlitWithDeviceRotation] Blit aborted, target render texture is null");
    return;
  }
  if (sourceTexture == nullptr) {
    Engine::Log::Error("[BlitWithDeviceRotation] Blit aborted, sourceTexture is null");
    return;
  }
  // An empty texture has no aspect; the ratios would be meaningless.
  if (sourceTexture->Width() <= 0 || sourceTexture->Height() <= 0 || targetRenderTexture->Width() <= 0 ||
      targetRenderTexture->Height() <= 0) {
    Engine::Log::Warning("[BlitWithDeviceRotation] Blit aborted, a texture has no pixels");
    return;
  }
  InitIfNecessary();
  Engine::Scene* scene = Engine::Scene::Current();
  // Searched for on every draw, since this static state outlives any scene and a kept pointer
  // could refer to a manager that is gone.
  const DeviceOrientationManager* manager =
      scene != nullptr ? scene->Find<DeviceOrientationManager>(Engine::Inactive::Include) : nullptr;
  if (_aspectFillBlitMaterial == nullptr || manager == nullptr) return;

  const double sourceAspect = Aspect(*sourceTexture);
  const double targetAspect = Aspect(*targetRenderTexture);
  int rotation = 0;
  double effectiveTargetAspect = targetAspect;
  // A phone's screen that stays upright shows a landscape picture turned; a screen that turned with
  // the device (wider than tall, as the desktop window becomes) already shows it upright, as it shows
  // the camera's frames.
  const bool screenTurned = Engine::Screen::Width() > Engine::Screen::Height();
  switch (manager->CurrentDeviceOrientation()) {
    case DeviceOrientation::PortraitUpsideDown:
      // A half turn leaves width and height where they are, so the target's aspect stays as it is.
      rotation = 2;
      break;
    case DeviceOrientation::LandscapeLeft:
      if (screenTurned) break;
      rotation = 1;
      // After a quarter turn the target's sides swap. For a 1920 by 1080 source on a 1080 by 1920
      // target, 0.5625 becomes 1.778 and matches the source, so nothing is cropped; without the
      // swap only about 32% of the source's width would show.
      effectiveTargetAspect = 1.0 / targetAspect;
      break;
    case DeviceOrientation::LandscapeRight:
      if (screenTurned) break;
      // Three clockwise quarter turns equal one counter-clockwise, the mirror of the LandscapeLeft
      // case.
      rotation = 3;
      effectiveTargetAspect = 1.0 / targetAspect;
      break;
    default:
      break;
  }
  // The shader caps each ratio at 1 and uses it as the visible share of one axis. A 1920 by 1080
  // source on an unturned square target gives 1.778 here and 0.5625 below: full height, 56.25% of
  // the width.
  _aspectFillBlitMaterial->SetFloat("_SourceAspectDividedByTargetAspect",
                                    static_cast<float>(sourceAspect / effectiveTargetAspect));
  _aspectFillBlitMaterial->SetFloat("_TargetAspectDividedBySourceAspect",
                                    static_cast<float>(effectiveTargetAspect / sourceAspect));
  _aspectFillBlitMaterial->SetInt("_Rotation", rotation);
  // Blit makes the target active, and refuses an empty source or target with a warning.
  Engine::Graphics::Blit(sourceTexture, targetRenderTexture, _aspectFillBlitMaterial);
}

}  // namespace Vantori::Common::Postprocessing
