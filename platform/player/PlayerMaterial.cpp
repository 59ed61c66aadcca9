/*
 * Writes the packing modes and second texture into a material's shader properties; the overload
 * for a player gathers them and hands them to the other.
 */
#include "platform/player/PlayerMaterial.h"

#include "engine/render/Material.h"
#include "platform/player/MediaPlayer.h"
#include "platform/player/PlayerShaders.h"

namespace Platform {

void SetupMaterialForMedia(Engine::Material& material, const MediaPlayer& player) {
  SetupMaterialForMedia(material, TexturePacking::Of(player), player.GetTexture(1));
}

void SetupMaterialForMedia(Engine::Material& material, const TexturePacking& packing,
                           Engine::Texture* secondTexture) {
  material.SetInt(PlayerShaders::StereoPackingProperty, static_cast<int>(packing.stereo));
  material.SetInt(PlayerShaders::AlphaPackingProperty, static_cast<int>(packing.alpha));
  // With a single texture null is set explicitly, so one left from earlier media does not stay
  // bound.
  material.SetTexture(PlayerShaders::SecondTextureProperty,
                      packing.textureCount > 1 ? secondTexture : nullptr);
}

}  // namespace Platform
