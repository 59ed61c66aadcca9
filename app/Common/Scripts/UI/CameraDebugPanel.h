#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Vantori::Common::UI {

// The developer's read-out of the camera's desired and current values; the camera manager fills its
// labels every frame.
class CameraDebugPanel : public AbstractPanel {};

}  // namespace Vantori::Common::UI
