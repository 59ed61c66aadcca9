#pragma once

#include "engine/core/DeviceOrientation.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace Common::Scripts::UI {

// A background picture as a pair drawn for portrait and for landscape; either may be missing. The
// textures belong to the resources. A plain value.
class BackgroundImageData {
 public:
  BackgroundImageData(Engine::Texture2D* portraitVariant, Engine::Texture2D* landscapeVariant)
      : _portraitVariant(portraitVariant), _landscapeVariant(landscapeVariant) {}

  Engine::Texture2D* PortraitVariant() const { return _portraitVariant.Get(); }
  Engine::Texture2D* LandscapeVariant() const { return _landscapeVariant.Get(); }

  bool IsAnyImageValid() const { return PortraitVariant() || LandscapeVariant(); }
  // Landscape for the two landscape orientations, portrait for the rest; the other variant when the
  // preferred one is missing (null when both are).
  Engine::Texture2D* GetImageForDeviceOrientation(Engine::DeviceOrientation orientation) const;

 private:
  Engine::Ref<Engine::Texture2D> _portraitVariant;
  Engine::Ref<Engine::Texture2D> _landscapeVariant;
};

}  // namespace Common::Scripts::UI
