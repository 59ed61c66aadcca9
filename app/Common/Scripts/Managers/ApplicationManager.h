#pragma once

#include "engine/core/Component.h"

namespace Vantori::Common {

// The component that drives the app from launch to the live camera screen. The effects find it for
// their debug actions; the start-up sequence joins it together with the splash and consent screens.
class ApplicationManager : public Engine::Component {};

}  // namespace Vantori::Common
