#pragma once

#include <functional>
#include <optional>

#include "app/Common/Scripts/CachedComponents.h"
#include "app/Common/Scripts/UI/UiKeyframe.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace Framework::Anim {

class UiAnimator;

// Animates one interface element between its in pose (captured once from the laid-out element, the
// first time it is played or put out) and an out pose set in the scene, when the nearest UiAnimator
// on its object or above it plays in or out. Position, rotation and scale follow the eased value past
// the ends; colour and alpha stay within them. The tweens belong to this component. Main thread only.
class UiAnimation : public ::Common::Scripts::CachedComponents {
 public:
  static constexpr int ExecutionOrder = -100;

  // Which directions are animated; flags.
  enum class EPlaybackControl : int { In = 1, Out = 2 };
  friend constexpr EPlaybackControl operator|(EPlaybackControl a, EPlaybackControl b) {
    return static_cast<EPlaybackControl>(static_cast<int>(a) | static_cast<int>(b));
  }
  friend constexpr bool HasFlag(EPlaybackControl set, EPlaybackControl flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
  }

  // From the out pose to the in pose, after the in delay.
  void PlayIn();
  // From the in pose to the out pose, after the out delay; endAction runs when the tween completes.
  void PlayOut(std::function<void()> endAction);
  // The pose for value: 0 the out pose, 1 the in pose.
  void UpdateTick(float value);

  // Set in the scene. The out pose's position is not used: its offset moves it from the in position.
  const UiKeyframe& OutKeyframe() const { return _outKeyframe; }
  void SetOutKeyframe(const UiKeyframe& keyframe) { _outKeyframe = keyframe; }
  float Duration() const { return _duration; }
  void SetDuration(float seconds) { _duration = seconds; }
  float InDelay() const { return _inDelay; }
  void SetInDelay(float seconds) { _inDelay = seconds; }
  float OutDelay() const { return _outDelay; }
  void SetOutDelay(float seconds) { _outDelay = seconds; }
  // Staggers the delays by the element's index among its siblings.
  bool LayoutGroupDelay() const { return _layoutGroupDelay; }
  void SetLayoutGroupDelay(bool stagger) { _layoutGroupDelay = stagger; }
  Engine::Ease InEase() const { return _inEase; }
  void SetInEase(Engine::Ease ease) { _inEase = ease; }
  Engine::Ease OutEase() const { return _outEase; }
  void SetOutEase(Engine::Ease ease) { _outEase = ease; }
  EPlaybackControl PlaybackControl() const { return _playbackControl; }
  void SetPlaybackControl(EPlaybackControl control) { _playbackControl = control; }
  bool StartsOut() const { return _startsOut; }
  void SetStartsOut(bool startsOut) { _startsOut = startsOut; }

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFirstFrame() override;
  void OnDisable() override;

 private:
  UiKeyframe CaptureKeyframe();
  void CaptureDefaultKeyframe();
  void StartTween(float from, float to, float delay, Engine::Ease ease, std::function<void()> completion);

  UiKeyframe _outKeyframe;
  float _duration = 0.25f;
  float _inDelay = 0.0f;
  float _outDelay = 0.0f;
  bool _layoutGroupDelay = false;
  Engine::Ease _inEase = Engine::Ease::OutQuad;
  Engine::Ease _outEase = Engine::Ease::OutQuad;
  EPlaybackControl _playbackControl = EPlaybackControl::In | EPlaybackControl::Out;
  bool _startsOut = false;
  std::optional<UiKeyframe> _inKeyFrame;
  Engine::Ref<UiAnimator> _uiAnimator;
};

}  // namespace Framework::Anim
