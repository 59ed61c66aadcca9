/*
 * Creates a scene's tweens and advances them once per frame in the scene's tween phase. The static
 * functions find the service through the target's scene and hand Start a starter, which runs at
 * the tween's first step after the delay and returns the function that writes each value. Killing
 * only marks a tween; Step removes ended ones after its loop, so the list does not shrink while it
 * is being walked.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Exact at both ends, so a finished tween lands on its end value.
float Mix(float from, float to, float eased) {
  // Eased values outside 0 to 1 carry on past the ends: from 10 to 30 at 1.1 gives -1 + 33 = 32.
  return from * (1.0f - eased) + to * eased;
}

Vector3 Mix(Vector3 from, Vector3 to, float eased) {
  return {Mix(from.x, to.x, eased), Mix(from.y, to.y, eased), Mix(from.z, to.z, eased)};
}

}  // namespace

Tweens::Target::Target(Component& target) : scene_(&target.GetScene()), object_(&target) {}

Tweens::Target::Target(SceneObject& target) : scene_(&target.GetScene()), object_(&target) {}

Tweens::Tweens(Scene& scene) : scene_(scene) {
  phaseToken_ = scene.TweenPhase().Add([this] { Step(); });
}

Tweens::~Tweens() {
  // The phase callback holds `this`, so it must be gone before the service is.
  scene_.TweenPhase().Remove(phaseToken_);
}

Tween& Tweens::Float(Target target, float from, float to, float duration, std::function<void(float)> setter) {
  // Both ends are fixed at the call here, unlike the getter version below, which reads its start
  // when the tween begins to move.
  return target.scene_->Service<Tweens>().Start(target, duration, [from, to, setter = std::move(setter)] {
    return Tween::Applier([from, to, setter](float eased) {
      if (setter) setter(Mix(from, to, eased));
    });
  });
}

Tween& Tweens::Float(Target target, std::function<float()> getter, std::function<void(float)> setter,
                     float to, float duration) {
  return target.scene_->Service<Tweens>().Start(target, duration,
                                                [getter = std::move(getter), setter = std::move(setter), to] {
                                                  // Without a getter the start equals the end, so the
                                                  // setter receives the end value throughout, up to
                                                  // rounding.
                                                  const float from = getter ? getter() : to;
                                                  return Tween::Applier([from, to, setter](float eased) {
                                                    if (setter) setter(Mix(from, to, eased));
                                                  });
                                                });
}

Tween& Tweens::AnchoredX(RectTransform& target, float to, float duration) {
  // The lambdas hold a Ref, not a reference, so a destroyed target is noticed before it is used.
  return target.GetScene().Service<Tweens>().Start(target, duration, [rect = Ref<RectTransform>(target), to] {
    const float from = rect ? rect->AnchoredPosition().x : to;
    return Tween::Applier([rect, from, to](float eased) {
      if (!rect) return;
      // The position is read again at each step and only x is replaced, so changes made to y
      // meanwhile are kept.
      Vector2 position = rect->AnchoredPosition();
      position.x = Mix(from, to, eased);
      rect->SetAnchoredPosition(position);
    });
  });
}

Tween& Tweens::LocalScale(Transform& target, Vector3 to, float duration) {
  return target.GetScene().Service<Tweens>().Start(
      target, duration, [transform = Ref<Transform>(target), to] {
        const Vector3 from = transform ? transform->LocalScale() : to;
        // Writes all three axes, so a scale set elsewhere during the tween is overwritten at the
        // next step.
        return Tween::Applier([transform, from, to](float eased) {
          if (transform) transform->SetLocalScale(Mix(from, to, eased));
        });
      });
}

int Tweens::KillTweensOf(Component& target) {
  return target.GetScene().Service<Tweens>().Kill(target);
}

int Tweens::KillTweensOf(SceneObject& target) {
  return target.GetScene().Service<Tweens>().Kill(target);
}

Tween& Tweens::Start(Target target, float duration, Tween::Starter starter) {
  // Each tween has its own allocation, so the returned reference stays good when the list grows.
  // It ends when Step removes the tween.
  tweens_.push_back(std::unique_ptr<Tween>(new Tween(target.object_, duration, std::move(starter))));
  return *tweens_.back();
}

int Tweens::Kill(const Object& target) {
  int killed = 0;
  for (const auto& tween : tweens_) {
    // Ended tweens can still be in the list until the next Step, so they are passed over and not
    // counted twice.
    if (tween->IsActive() && tween->hasTarget_ && tween->target_.Get() == &target) {
      tween->Kill();
      ++killed;
    }
  }
  return killed;
}

int Tweens::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsActive(); }));
}

void Tweens::Step() {
  // A callback that led back here would advance tweens twice and erase from the list under the
  // outer loop.
  if (stepping_) return;
  stepping_ = true;
  const int frame = Time::FrameCount();
  // Tweens started by callbacks during this loop join the list but wait for the next frame.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // Refers to the tween itself, not to its slot, because a callback that starts another tween
    // may move the slots.
    Tween& tween = *tweens_[i];
    // A tween started earlier in this same frame also waits for the next one.
    if (!tween.IsActive() || tween.startFrame_ == frame) continue;
    // When Guarded reports failure, the tween is killed rather than tried again each frame, and
    // the loop goes on with the others.
    if (!Guarded([&] { tween.Advance(); })) tween.Kill();
  }
  std::erase_if(tweens_, [](const std::unique_ptr<Tween>& t) { return !t->IsActive(); });
  stepping_ = false;
}

}  // namespace Engine
