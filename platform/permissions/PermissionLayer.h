#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "platform/permissions/PermissionAnswer.h"
#include "platform/permissions/PermissionQuestion.h"

namespace Platform {

// The system's permission question drawn as a modal layer: a dimmed backdrop that catches every click
// meant for what lies under it, a panel asking "Allow Solvey to …?" with Allow, Deny and, when offered,
// "Don't ask again". Buttons and Escape (Deny) answer through Permissions. Destroyed with its scene, it
// leaves the question pending. Main thread only.
class PermissionLayer : public Engine::Component {
 public:
  // Above the app's canvases and its dialogs: the system asks over everything.
  static constexpr int SortingOrder = 30100;

  // A new root object of `scene` holding the layer.
  static PermissionLayer& Build(Engine::Scene& scene, const PermissionQuestion& question);

  // The question's text for a permission name, such as "Allow Solvey to record audio?".
  static std::string QuestionText(std::string_view permission);

 protected:
  void OnUpdate() override;

 private:
  void Answer(PermissionAnswer answer);
  void AddButton(Engine::SceneObject& panel, const char* name, const char* label, PermissionAnswer answer,
                 float bottom);

  std::uint64_t questionId_ = 0;
};

}  // namespace Platform
