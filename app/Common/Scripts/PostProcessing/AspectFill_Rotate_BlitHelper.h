#pragma once

namespace Engine {
class Material;
class RenderTexture;
class Texture;
}  // namespace Engine

namespace Vantori::Common::Postprocessing {

// Draws a picture into a render texture so that it covers it without distortion, turned to match how
// the user holds the phone (the scene's DeviceOrientationManager), through one shared material made
// from "Custom/AspectFillBlit". Static state for the life of the process; main thread only.
class AspectFill_Rotate_BlitHelper {
 public:
  AspectFill_Rotate_BlitHelper() = delete;

  // Registers the shader and creates the material on the first call; later calls do nothing.
  static void InitIfNecessary();
  // Null source or target, or one without pixels: logged, nothing drawn. No orientation manager in the
  // current scene (inactive ones count) or no material: returns silently. Neither texture is owned.
  static void BlitWithDeviceRotation(const Engine::Texture* sourceTexture,
                                     Engine::RenderTexture* targetRenderTexture);

  // The shared material with the values of the last draw; null before InitIfNecessary.
  static const Engine::Material* Material() { return _aspectFillBlitMaterial; }

 private:
  static inline bool _isInitDone = false;
  // Never deleted: it lives for the process, and a static destructor would run after the engine's
  // object registry is gone.
  static inline Engine::Material* _aspectFillBlitMaterial = nullptr;
};

}  // namespace Vantori::Common::Postprocessing
