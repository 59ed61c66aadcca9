#pragma once

#include "platform/player/TexturePacking.h"

namespace Engine {
class Material;
class Texture;
}  // namespace Engine

namespace Platform {

class MediaPlayer;

// Sets a material up for the player's current media: the packing values the player's internal
// shaders read, and the producer's second texture (none when it has one texture). The first texture
// is what the material draws, handed over by whoever draws with it. Main thread.
void SetupMaterialForMedia(Engine::Material& material, const MediaPlayer& player);
// The same from the producer's values.
void SetupMaterialForMedia(Engine::Material& material, const TexturePacking& packing,
                           Engine::Texture* secondTexture);

}  // namespace Platform
