#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

class Component;
class RectTransform;
class Scene;
class SceneObject;
class Transform;

// The tweens of one scene (scene.Service<Tweens>()), stepped in the scene's tween phase in the order
// they were started. A tween with a target ends silently when the target is destroyed, and
// KillTweensOf stops all tweens of a target without completing them. Starting or killing tweens from
// inside a tween's callbacks is allowed. Main thread only; the service owns its tweens.
class Tweens {
 public:
  // Where a tween runs: a scene alone, or a component or scene object of it that the tween belongs to.
  class Target {
   public:
    Target(Scene& scene) : scene_(&scene) {}
    Target(Component& target);
    Target(SceneObject& target);

   private:
    friend class Tweens;
    Scene* scene_;
    Object* object_ = nullptr;
  };

  explicit Tweens(Scene& scene);
  ~Tweens();
  Tweens(const Tweens&) = delete;
  Tweens& operator=(const Tweens&) = delete;

  // A float from `from` to `to`, written through `setter`.
  static Tween& Float(Target target, float from, float to, float duration, std::function<void(float)> setter);
  // A float from what `getter` reads when the delay is over to `to`.
  static Tween& Float(Target target, std::function<float()> getter, std::function<void(float)> setter,
                      float to, float duration);
  // The anchored x position, from where it is when the delay is over; the target is the rectangle.
  static Tween& AnchoredX(RectTransform& target, float to, float duration);
  // The local scale, from what it is when the delay is over; the target is the transform.
  static Tween& LocalScale(Transform& target, Vector3 to, float duration);

  // Stops every tween of `target` without completing it; returns how many were running.
  static int KillTweensOf(Component& target);
  static int KillTweensOf(SceneObject& target);

  // A tween of any value: `starter` runs when the delay is over, reads the start and returns what
  // writes an eased progress.
  Tween& Start(Target target, float duration, Tween::Starter starter);
  // KillTweensOf on this scene's tweens.
  int Kill(const Object& target);
  // Tweens that have not ended.
  int ActiveCount() const;

 private:
  // One step of every tween started before this frame; ended tweens are released.
  void Step();

  Scene& scene_;
  std::vector<std::unique_ptr<Tween>> tweens_;
  Event<>::Token phaseToken_;
  bool stepping_ = false;
};

}  // namespace Engine
