#pragma once

#include "app/Common/Scripts/UI/AbstractPanel.h"

namespace Vantori::Common::UI {

// The screen with the app's name and logo that covers the start until consent is given.
class SplashScreenPanel : public AbstractPanel {};

}  // namespace Vantori::Common::UI
