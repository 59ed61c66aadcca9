#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class RawImage;
class RenderTexture;
class Texture2D;
}  // namespace Engine

namespace Vantori::Common {
class DeviceCameraManager;
}

namespace Vantori::Solvey::PostProcessing {
class SolveyModule;
}

namespace Vantori::Scene {

class LiveViewScene;

// Both effects side by side on one screen: the camera's own effect on the left turns the green cloth
// invisible, a second effect fed the same frames on the right puts a picture where the room was. A
// second after the start, with the room still empty, the camera is locked and both take their
// reference image; the person walks in a few seconds later. For looking at the effect and for
// screenshots. Main thread only.
class EffectDemo : public Engine::Component {
 public:
  // Halves the live view's screen and adds the second effect beside it.
  static EffectDemo& Add(LiveViewScene& liveView);

  EffectDemo();
  ~EffectDemo() override;

  static constexpr float RequestSeconds = 1.0f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  void OnCameraFrame();
  void OnBackgroundEffectInitialized(Engine::RenderTexture* output);

  Engine::Ref<Common::DeviceCameraManager> camera_;
  Engine::Ref<Solvey::PostProcessing::SolveyModule> backgroundEffect_;
  Engine::Ref<Engine::RawImage> backgroundView_;
  std::unique_ptr<Engine::Texture2D> portrait_;
  std::unique_ptr<Engine::Texture2D> landscape_;
  bool requested_ = false;
};

}  // namespace Vantori::Scene
