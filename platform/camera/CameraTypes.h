#pragma once

#include <string_view>

namespace Platform {

// The camera package's vocabulary. The names are also what log lines print (Format uses EnumName).

enum class ExposureMode { Continuous = 0, Locked = 1, Manual = 2 };
enum class FocusMode { Continuous = 0, Locked = 1 };
enum class WhiteBalanceMode { Continuous = 0, Locked = 1 };
enum class VideoStabilizationMode { Off = 0, Standard = 1 };
enum class FlashMode { Off = 0, On = 1 };

// Which way a camera looks: at the user (front) or at the world (back).
enum class CameraFacing { User = 0, World = 1 };

// What the app asks of the camera manager; "prefer" falls back to another camera, "require" does not.
enum class FacingRequest { PreferUser = 0, PreferWorld = 1, RequireUser = 2, RequireWorld = 3 };

// The frame rate the app asks for; the numeric value is the rate, apart from the first two.
enum class RequestedFrameRate {
  DeviceDefault = 0,
  Lowest = 1,
  Fps15 = 15,
  Fps30 = 30,
  Fps60 = 60,
  Fps120 = 120,
  Fps240 = 240
};

// How a backend times its frames. Stepped: made on the main thread as engine time passes, so runs on
// a stepped clock repeat exactly (headless, tests). Live: made on a worker thread on the wall clock.
enum class CameraPacing { Stepped, Live };

// A closed interval of a camera value (seconds, ISO, bias steps).
struct ValueRange {
  float min = 0.0f;
  float max = 0.0f;
  friend bool operator==(const ValueRange&, const ValueRange&) = default;
};

constexpr std::string_view EnumName(ExposureMode mode) {
  switch (mode) {
    case ExposureMode::Continuous:
      return "Continuous";
    case ExposureMode::Locked:
      return "Locked";
    case ExposureMode::Manual:
      return "Manual";
  }
  return "Continuous";
}

constexpr std::string_view EnumName(FocusMode mode) {
  return mode == FocusMode::Locked ? "Locked" : "Continuous";
}

constexpr std::string_view EnumName(WhiteBalanceMode mode) {
  return mode == WhiteBalanceMode::Locked ? "Locked" : "Continuous";
}

constexpr std::string_view EnumName(VideoStabilizationMode mode) {
  return mode == VideoStabilizationMode::Standard ? "Standard" : "Off";
}

constexpr std::string_view EnumName(FlashMode mode) {
  return mode == FlashMode::On ? "On" : "Off";
}

constexpr std::string_view EnumName(CameraFacing facing) {
  return facing == CameraFacing::User ? "User" : "World";
}

constexpr std::string_view EnumName(FacingRequest request) {
  switch (request) {
    case FacingRequest::PreferUser:
      return "PreferUser";
    case FacingRequest::PreferWorld:
      return "PreferWorld";
    case FacingRequest::RequireUser:
      return "RequireUser";
    case FacingRequest::RequireWorld:
      return "RequireWorld";
  }
  return "PreferWorld";
}

constexpr std::string_view EnumName(RequestedFrameRate rate) {
  switch (rate) {
    case RequestedFrameRate::DeviceDefault:
      return "DeviceDefault";
    case RequestedFrameRate::Lowest:
      return "Lowest";
    case RequestedFrameRate::Fps15:
      return "Fps15";
    case RequestedFrameRate::Fps30:
      return "Fps30";
    case RequestedFrameRate::Fps60:
      return "Fps60";
    case RequestedFrameRate::Fps120:
      return "Fps120";
    case RequestedFrameRate::Fps240:
      return "Fps240";
  }
  return "DeviceDefault";
}

constexpr std::string_view EnumName(CameraPacing pacing) {
  return pacing == CameraPacing::Live ? "Live" : "Stepped";
}

}  // namespace Platform
