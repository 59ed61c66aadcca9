#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Vantori::Common::UI {

// The backdrop behind the consent dialog, the permission questions and the tutorial, up until the camera
// runs.
class PermissionsBackgroundPanel : public AbstractPanel {};

}  // namespace Vantori::Common::UI
