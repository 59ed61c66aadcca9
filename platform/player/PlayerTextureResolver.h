#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/RenderTexture.h"
#include "platform/player/MediaPlayer.h"

namespace Platform {

// Draws each new frame of a video player into an external render texture (scaled to its size), after
// every update of the frame, so whoever shows or grabs that texture has the frame on screen. Holds
// both by weak reference: a player or texture that is gone is simply not drawn. Main thread only.
class PlayerTextureResolver : public Engine::Component {
 public:
  MediaPlayer* Player() const { return player_.Get(); }
  void SetMediaPlayer(MediaPlayer* player) { player_ = player; }
  Engine::RenderTexture* ExternalTexture() const { return target_.Get(); }
  void SetExternalTexture(Engine::RenderTexture* texture) { target_ = texture; }

 protected:
  void OnLateUpdate() override;

 private:
  Engine::Ref<MediaPlayer> player_;
  Engine::Ref<Engine::RenderTexture> target_;
  // What was drawn last, so a frame is drawn once however many updates show it.
  Engine::ObjectHandle drawnFrom_;
  Engine::ObjectHandle drawnInto_;
  std::uint64_t drawnVersion_ = 0;
};

}  // namespace Platform
