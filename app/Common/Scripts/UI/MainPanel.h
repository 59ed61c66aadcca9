#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Vantori::Common::UI {

// The live camera screen, the panel every failed or finished take returns to.
class MainPanel : public AbstractPanel {};

}  // namespace Vantori::Common::UI
