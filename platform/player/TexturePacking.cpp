/*
 * Gathers four texture properties of a player into one value, in the order the struct declares its
 * fields.
 */
#include "platform/player/TexturePacking.h"

#include "platform/player/MediaPlayer.h"

namespace Platform {

TexturePacking TexturePacking::Of(const MediaPlayer& player) {
  return {player.GetTextureStereoPacking(), player.GetTextureAlphaPacking(), player.GetTextureTransparency(),
          player.GetTextureCount()};
}

}  // namespace Platform
