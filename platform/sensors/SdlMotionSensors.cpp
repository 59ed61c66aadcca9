/*
 * Opens the first accelerometer and gyroscope that SDL offers and turns their readings into a
 * MotionSample on each Read. Accelerometer values become multiples of gravity; the gyroscope's
 * rates go through the GyroIntegrator. The last acceleration and the attitude are kept between
 * reads, so a failed or absent sensor repeats what was known before.
 */
#include "platform/sensors/SdlMotionSensors.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace Platform {

struct SdlMotionSensors::Native {
  bool started = false;
  SDL_Sensor* accelerometer = nullptr;
  SDL_Sensor* gyroscope = nullptr;
  bool accelerometerFailed = false;  // a failed read is said once, not every frame
  bool gyroscopeFailed = false;

  // The sensors are closed before the subsystem they came from. SDL counts the starts of a
  // subsystem, so only a start that succeeded may be paired with a quit.
  ~Native() {
    if (accelerometer) SDL_SensorClose(accelerometer);
    if (gyroscope) SDL_SensorClose(gyroscope);
    if (started) SDL_QuitSubSystem(SDL_INIT_SENSOR);
  }
};

namespace {

// The first sensor of the type that opens; null when there is none.
SDL_Sensor* OpenFirst(SDL_SensorType type, const char* what) {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) != type) continue;
    if (SDL_Sensor* sensor = SDL_SensorOpen(i)) {
      const char* name = SDL_SensorGetName(sensor);
      Engine::Log::Info(std::string("[Sensors] ") + what + ": " + (name ? name : "unnamed"));
      return sensor;
    }
    // One sensor that does not open does not end the search: a later one of the same type may
    // still serve.
    Engine::Log::Warning(std::string("[Sensors] Cannot open the ") + what + ": " + SDL_GetError());
  }
  return nullptr;
}

// False, with one log line for the first failure, when the sensor could not be read.
bool ReadSensor(SDL_Sensor* sensor, float (&values)[3], bool& failedBefore, const char* what) {
  if (SDL_SensorGetData(sensor, values, 3) == 0) return true;
  if (!failedBefore) {
    Engine::Log::Warning(std::string("[Sensors] Cannot read the ") + what + ": " + SDL_GetError() +
                         "; keeping its last reading");
    // Stays set for the life of the object, so a sensor that recovers and fails again adds no
    // second line.
    failedBefore = true;
  }
  return false;
}

}  // namespace

SdlMotionSensors::SdlMotionSensors() : native_(std::make_unique<Native>()) {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
    Engine::Log::Warning(std::string("[Sensors] Cannot start SDL's sensors: ") + SDL_GetError() +
                         "; the device lies still");
    return;
  }
  native_->started = true;
  native_->accelerometer = OpenFirst(SDL_SENSOR_ACCEL, "accelerometer");
  native_->gyroscope = OpenFirst(SDL_SENSOR_GYRO, "gyroscope");
  if (!native_->accelerometer) Engine::Log::Info("[Sensors] No accelerometer: the device lies still");
  if (!native_->gyroscope) Engine::Log::Info("[Sensors] No gyroscope: the device never turns");
}

// Defined here because the unique_ptr needs the complete Native to delete it.
SdlMotionSensors::~SdlMotionSensors() = default;

bool SdlMotionSensors::HasAccelerometer() const {
  return native_->accelerometer != nullptr;
}

bool SdlMotionSensors::HasGyroscope() const {
  return native_->gyroscope != nullptr;
}

MotionSample SdlMotionSensors::Read(double seconds, bool gyroRunning) {
  // Without an event loop running (tests, headless use) nothing else brings the readings up to date.
  if (native_->started) SDL_SensorUpdate();
  // One buffer serves both sensors: the acceleration is converted before the gyroscope's rates
  // overwrite it.
  float values[3] = {};
  if (native_->accelerometer &&
      ReadSensor(native_->accelerometer, values, native_->accelerometerFailed, "accelerometer")) {
    acceleration_ = AccelerationFromSdl(values);
  }
  if (!gyroRunning) {
    gyro_.Reset();
  } else if (native_->gyroscope &&
             ReadSensor(native_->gyroscope, values, native_->gyroscopeFailed, "gyroscope")) {
    // After a failed read no step is made and the attitude holds.
    gyro_.Step({values[0], values[1], values[2]}, seconds);
  }
  return {0.0, acceleration_, gyro_.Attitude()};
}

Engine::Vector3 SdlMotionSensors::AccelerationFromSdl(std::span<const float, 3> metresPerSecondSquared) {
  const float g = SDL_STANDARD_GRAVITY;
  // Face up at rest, SDL's (0, 0, 9.80665) becomes (0, 0, -1); upright, (0, 9.80665, 0) becomes
  // (0, -1, 0).
  return {-metresPerSecondSquared[0] / g, -metresPerSecondSquared[1] / g, -metresPerSecondSquared[2] / g};
}

}  // namespace Platform
