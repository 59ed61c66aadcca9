/*
 * Chooses between the two pictures by orientation, falling back to whichever exists.
 */
#include "app/Common/Scripts/UI/BackgroundImageData.h"

namespace Common::Scripts::UI {

Engine::Texture2D* BackgroundImageData::GetImageForDeviceOrientation(
    Engine::DeviceOrientation orientation) const {
  const bool landscape = orientation == Engine::DeviceOrientation::LandscapeLeft ||
                         orientation == Engine::DeviceOrientation::LandscapeRight;
  Engine::Texture2D* preferred = landscape ? LandscapeVariant() : PortraitVariant();
  if (preferred) return preferred;
  // With only a portrait picture, LandscapeLeft finds no preferred one and gets the portrait.
  return PortraitVariant() ? PortraitVariant() : LandscapeVariant();
}

}  // namespace Common::Scripts::UI
