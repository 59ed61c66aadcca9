#pragma once

#include <string>

#include "engine/core/Component.h"

namespace Common::Scripts::UI {

// Moves its object under the interface element with a given name when it is created, so that scene
// pieces built apart can hang from named anchors. Main thread.
class AttachToUIAnchor : public Engine::Component {
 public:
  // Scene setting: the name of the anchor element.
  const std::string& AnchorName() const { return _anchorName; }
  void SetAnchorName(std::string name) { _anchorName = std::move(name); }

  // Makes the first element of the scene (inactive ones included) named exactly `name` the parent of
  // this object, keeping its local position, rotation and scale; with no such element the object moves
  // to the top level. The object itself and its descendants are never taken as the anchor.
  void AttachToAnchhor(const std::string& name);

 protected:
  void OnCreate() override;

 private:
  std::string _anchorName;
};

}  // namespace Common::Scripts::UI
