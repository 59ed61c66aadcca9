#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Platform {
class MediaPlayer;
}

namespace Vantori::Common::UI {

// The desktop's arrow keys in the review: Left and Right step the paused video back and on by a second.
// Main thread only.
class ReviewStepKeys : public Engine::Component {
 public:
  // Set in the scene.
  void SetMediaPlayer(Platform::MediaPlayer* player);

 protected:
  void OnUpdate() override;

 private:
  Engine::Ref<Platform::MediaPlayer> _mediaPlayer;
};

}  // namespace Vantori::Common::UI
