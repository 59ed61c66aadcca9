#pragma once

#include <memory>

#include "app/Common/Scripts/PostProcessing/PostProcessingModule.h"

namespace Engine {
class RenderTexture;
}

namespace Vantori::Common::Postprocessing {

// The plainest effect: every camera frame copied unchanged into its output texture, which it makes at
// the first frame's size and announces then. For running the camera path without an effect, and for
// tests of the module base. Main thread only.
class PassThroughModule : public PostProcessingModule {
 public:
  PassThroughModule();
  ~PassThroughModule() override;

  Engine::RenderTexture* OutputTexture() const { return _outputTexture.get(); }

 protected:
  void InitializeWithFrame(Engine::Texture* cameraFrame) override;
  void ProcessFrameInternal(Engine::Texture* cameraFrame) override;
  void OnDestroy() override;

 private:
  std::unique_ptr<Engine::RenderTexture> _outputTexture;
  bool _warnedOfMissingFrame = false;
};

}  // namespace Vantori::Common::Postprocessing
