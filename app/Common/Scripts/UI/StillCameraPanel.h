#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Vantori::Common::UI {

// The alert that asks the user to hold the camera still; found by its type.
class StillCameraPanel : public AbstractPanel {};

}  // namespace Vantori::Common::UI
