#pragma once

#include "engine/core/Component.h"

namespace Vantori::Common::UI {

// Turns its element round and round while it is shown: the sign that the app is busy. Main thread only.
class Spinner : public Engine::Component {
 public:
  // Turns a second, clockwise.
  void SetTurnsPerSecond(float turns) { _turnsPerSecond = turns; }

 protected:
  void OnUpdate() override;

 private:
  float _turnsPerSecond = 1.0f;
};

}  // namespace Vantori::Common::UI
