/*
 * Answers with constants and never reads the player, so the result is the same whether or not
 * media is open.
 */
#include "platform/player/PlayerDisplayPath.h"

namespace Platform {

bool PlayerDisplayPath::UsesExternalTextures(const MediaPlayer& /*player*/) {
  return false;
}

bool PlayerDisplayPath::UsesResampler(const MediaPlayer& /*player*/) {
  return false;
}

Engine::Texture* PlayerDisplayPath::ResamplerTexture(const MediaPlayer& /*player*/) {
  return nullptr;
}

}  // namespace Platform
