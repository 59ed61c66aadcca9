#include "app/Common/Scripts/UI/UiAnimation.h"

#include "app/Common/Scripts/UI/UiAnimator.h"
#include "engine/core/Mathf.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Framework::Anim {

namespace {

Engine::Color Towards(Engine::Color from, Engine::Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void UiAnimation::OnCreate() {
  _uiAnimator = GetComponentInParent<UiAnimator>();
}

void UiAnimation::OnEnable() {
  if (UiAnimator* animator = _uiAnimator.Get()) {
    animator->OnAnimationPlayIn().Add(this, &UiAnimation::PlayIn);
    animator->OnAnimationPlayOut().Add(this, &UiAnimation::PlayOut);
  }
}

void UiAnimation::OnDisable() {
  if (UiAnimator* animator = _uiAnimator.Get()) {
    animator->OnAnimationPlayIn().Remove(this, &UiAnimation::PlayIn);
    animator->OnAnimationPlayOut().Remove(this, &UiAnimation::PlayOut);
  }
}

void UiAnimation::OnFirstFrame() {
  if (_startsOut) UpdateTick(0.0f);
}

// An element without a rectangle transform animates its plain local position.
UiKeyframe UiAnimation::CaptureKeyframe() {
  Engine::Transform* transform = CachedTransform();
  Engine::RectTransform* rect = CachedRectTransform();
  const Engine::Graphic* graphic = CachedGraphic();
  const Engine::CanvasGroup* group = CachedCanvasGroup();
  return UiKeyframe(rect ? rect->AnchoredPosition3D() : transform->LocalPosition(),
                    transform->LocalEulerAngles(), transform->LocalScale(),
                    graphic ? graphic->GetColor() : Engine::Color::Clear, group ? group->Alpha() : 0.0f);
}

void UiAnimation::CaptureDefaultKeyframe() {
  if (_inKeyFrame) return;
  // Layout groups place the element first, so the captured pose is the laid-out one.
  Engine::Canvas::ForceUpdateCanvases();
  _inKeyFrame = CaptureKeyframe();
}

// Every pose is relative to the in pose, so the first one captures it.
void UiAnimation::UpdateTick(float value) {
  CaptureDefaultKeyframe();
  const UiKeyframe& in = *_inKeyFrame;
  const UiKeyframe& out = _outKeyframe;
  Engine::Transform* transform = CachedTransform();
  const Engine::Vector3 position = in.position + out.offset * (1.0f - value);
  if (Engine::RectTransform* rect = CachedRectTransform()) {
    rect->SetAnchoredPosition3D(position);
  } else {
    transform->SetLocalPosition(position);
  }
  transform->SetLocalEulerAngles(out.rotation + (in.rotation - out.rotation) * value);
  transform->SetLocalScale(out.scale + (in.scale - out.scale) * value);
  const float clamped = Engine::Mathf::Clamp01(value);
  if (Engine::Graphic* graphic = CachedGraphic()) {
    graphic->SetColor(Towards(out.graphicColor, in.graphicColor, clamped));
  }
  if (Engine::CanvasGroup* group = CachedCanvasGroup()) {
    group->SetAlpha(out.canvasGroupAlpha + clamped * (in.canvasGroupAlpha - out.canvasGroupAlpha));
  }
}

void UiAnimation::PlayIn() {
  const float delay =
      _layoutGroupDelay ? _inDelay * static_cast<float>(Owner().SiblingIndex() + 1) : _inDelay;
  UpdateTick(0.0f);
  if (!HasFlag(_playbackControl, EPlaybackControl::In)) return;
  StartTween(0.0f, 1.0f, delay, _inEase, nullptr);
}

void UiAnimation::PlayOut(std::function<void()> endAction) {
  // Out-delays count from the first sibling, which leaves at once.
  const float delay = _layoutGroupDelay ? _outDelay * static_cast<float>(Owner().SiblingIndex()) : _outDelay;
  UpdateTick(1.0f);
  // Without an out-animation this element's part of the hide is done now; waiting would keep the
  // panel up for ever.
  if (!HasFlag(_playbackControl, EPlaybackControl::Out)) {
    if (endAction) endAction();
    return;
  }
  StartTween(1.0f, 0.0f, delay, _outEase, std::move(endAction));
}

// A new play replaces the running one without completing it, so a show during a hide never finishes
// that hide.
void UiAnimation::StartTween(float from, float to, float delay, Engine::Ease ease,
                             std::function<void()> completion) {
  Engine::Tweens::KillTweensOf(*this);
  Engine::Tween& tween = Engine::Tweens::Float(*this, from, to, _duration, [this](float t) { UpdateTick(t); })
                             .SetDelay(delay)
                             .SetEase(ease);
  if (completion) tween.OnComplete(std::move(completion));
}

}  // namespace Framework::Anim
