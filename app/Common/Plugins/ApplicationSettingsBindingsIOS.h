#pragma once

namespace Vantori::Common {

// The iOS bindings for the app's settings page. There are none: every platform opens the page through
// ApplicationSettingsAndroid, so this class holds nothing.
class ApplicationSettingsBindingsIOS {};

}  // namespace Vantori::Common
