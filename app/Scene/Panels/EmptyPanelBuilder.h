#pragma once

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiElements.h"

namespace Vantori::Scene {

// A hidden, full-screen panel of type `Panel` registered under `name`, with no controls of its own: the
// screens whose controls come later, and those that others fill (the camera picture of the main panel).
class EmptyPanelBuilder {
 public:
  template <class Panel>
  static Panel& Build(Engine::SceneObject& canvas, const std::string& name) {
    Engine::RectTransform& root = Engine::UiElements::Element(canvas, name);
    Engine::UiElements::Stretch(root);
    return root.Owner().AddComponent<Panel>();
  }
};

}  // namespace Vantori::Scene
