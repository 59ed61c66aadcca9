/*
 * Numbers the orientations 0 to 6 and gives each a text form, usable at compile time; EnumName
 * must stay in the enumeration's namespace, where Format's NamedEnum check finds it.
 */
#pragma once

#include <string_view>

namespace Engine {

// How the device is held. The values index the per-orientation tables of seven entries.
enum class DeviceOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  FaceUp = 5,
  FaceDown = 6
};

constexpr std::string_view EnumName(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::Unknown:
      return "Unknown";
    case DeviceOrientation::Portrait:
      return "Portrait";
    case DeviceOrientation::PortraitUpsideDown:
      return "PortraitUpsideDown";
    case DeviceOrientation::LandscapeLeft:
      return "LandscapeLeft";
    case DeviceOrientation::LandscapeRight:
      return "LandscapeRight";
    case DeviceOrientation::FaceUp:
      return "FaceUp";
    case DeviceOrientation::FaceDown:
      return "FaceDown";
  }
  // Reached only by a value outside the enumerators, such as 9 cast to the type.
  return "Unknown";
}

}  // namespace Engine
