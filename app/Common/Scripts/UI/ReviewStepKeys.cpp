/*
 * Turns an arrow key press into a seek of about one second, measured in frames and kept within the
 * video.
 */
#include "app/Common/Scripts/UI/ReviewStepKeys.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Input.h"
#include "engine/core/KeyCode.h"
#include "platform/player/MediaPlayer.h"

namespace Vantori::Common::UI {

void ReviewStepKeys::SetMediaPlayer(Platform::MediaPlayer* player) {
  _mediaPlayer = player;
}

void ReviewStepKeys::OnUpdate() {
  const int step = Engine::Input::GetKeyDown(Engine::KeyCode::RightArrow)  ? 1
                   : Engine::Input::GetKeyDown(Engine::KeyCode::LeftArrow) ? -1
                                                                           : 0;
  Platform::MediaPlayer* player = _mediaPlayer.Get();
  if (step == 0 || !player || player->IsPlaying() || player->Duration() <= 0.0) return;
  const int highest = player->HighestFrame();
  // Highest frame 299 over 10 seconds gives 29.9, rounded to 30; from frame 290, Right then aims
  // at 320 and is clamped to 299. A rate that rounds to 0 still steps one frame.
  const int perSecond = static_cast<int>(std::lround(highest / player->Duration()));
  player->SeekToFrame(std::clamp(player->CurrentFrame() + step * std::max(perSecond, 1), 0, highest));
}

}  // namespace Vantori::Common::UI
