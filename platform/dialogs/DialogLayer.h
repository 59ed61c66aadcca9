#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "platform/dialogs/DialogRequest.h"

namespace Platform {

// The modal layer of one dialog: a dimmed backdrop over the whole screen that catches every click meant
// for what lies under it, a panel with the title, the message and the dialog's buttons. Buttons and
// Escape answer through NativeDialog. Destroyed with its scene while still shown, it abandons its
// dialog. Main thread only.
class DialogLayer : public Engine::Component {
 public:
  // Above every canvas the app builds.
  static constexpr int SortingOrder = 30000;

  // A new root object of `scene` holding the layer.
  static DialogLayer& Build(Engine::Scene& scene, const DialogRequest& request);

  // The layer no longer speaks for its dialog: it is being taken down on purpose.
  void Release() { dialogId_ = 0; }

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void Answer(bool answer);
  void AddButton(Engine::SceneObject& row, const char* name, const std::string& label, bool answer,
                 float anchorFrom, float anchorTo);

  std::uint64_t dialogId_ = 0;
};

}  // namespace Platform
