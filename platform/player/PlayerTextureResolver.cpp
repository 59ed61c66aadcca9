/*
 * Copies the player's current frame into the target during late update, and does nothing while
 * source, target and frame version all match the last copy.
 */
#include "platform/player/PlayerTextureResolver.h"

#include "engine/render/Graphics.h"

namespace Platform {

void PlayerTextureResolver::OnLateUpdate() {
  MediaPlayer* player = player_.Get();
  Engine::RenderTexture* target = target_.Get();
  const Engine::Texture* frame = player ? player->GetTexture() : nullptr;
  if (!frame || !target) return;
  // Both handles count too: a newly assigned player or target needs a draw even when the version
  // number happens to be equal.
  if (frame->Handle() == drawnFrom_ && target->Handle() == drawnInto_ && frame->Version() == drawnVersion_) {
    return;
  }
  Engine::Graphics::Blit(frame, target);
  drawnFrom_ = frame->Handle();
  drawnInto_ = target->Handle();
  drawnVersion_ = frame->Version();
}

}  // namespace Platform
