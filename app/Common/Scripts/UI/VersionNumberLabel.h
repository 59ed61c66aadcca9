#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Engine {
class Text;
}

namespace Vantori::Common::UI {

// Writes "Version 1.2.3" (the word translated) once into the text label on its object. Main thread
// only.
class VersionNumberLabel : public Engine::Component {
 protected:
  void OnCreate() override;

 private:
  Engine::Ref<Engine::Text> _versionLabel;
};

}  // namespace Vantori::Common::UI
