/*
 * On Android, polls the Escape key at each update and raises the back-button event when it has
 * just gone down.
 */
#include "app/Common/Scripts/UI/AndroidBackButtonBehaviour.h"

#include "engine/core/Application.h"
#include "engine/core/Input.h"

namespace Vantori::Common::UI {

void AndroidBackButtonBehaviour::OnUpdate() {
  if (Engine::Application::Platform() == Engine::RuntimePlatform::Android &&
      Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
    _onBackButtonPressed.Raise();
  }
}

}  // namespace Vantori::Common::UI
