#pragma once

#include <vector>

namespace Engine {
class CanvasGroup;
class Scene;
class SceneObject;
}  // namespace Engine

namespace TutorialVideo {

// The tutorial's pictures: a canvas of four slides (the app, preparing the scene, recording, review),
// each with a short English line and a drawn icon, one shown at a time and fading in. The subtitle
// files carry the spoken text in every language and follow the slide times below. Main thread only.
class TutorialSlides {
 public:
  struct Timing {
    double start;
    double end;
  };
  // Seconds of the video; the slides cover it without a gap.
  static constexpr double Duration = 18.0;
  static constexpr Timing Times[] = {{0.0, 4.0}, {4.0, 9.0}, {9.0, 13.0}, {13.0, Duration}};

  explicit TutorialSlides(Engine::Scene& scene);

  // Shows the slide due at `seconds` into the video.
  void ShowAt(double seconds);

 private:
  struct Slide {
    Engine::SceneObject* object;
    Engine::CanvasGroup* fade;
  };

  std::vector<Slide> slides_;
};

}  // namespace TutorialVideo
