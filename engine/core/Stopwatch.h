#pragma once

namespace Engine {

// Measures elapsed time on the engine's clock (live, not per frame), so a stepped clock in headless
// runs and tests gives exact figures. Start and Stop may be called repeatedly; elapsed time adds up
// across runs until Reset.
class Stopwatch {
 public:
  void Start();
  void Stop();
  void Reset();
  void Restart();
  bool IsRunning() const { return running_; }
  double ElapsedSeconds() const;

 private:
  bool running_ = false;
  double startedAt_ = 0.0;
  double elapsed_ = 0.0;
};

}  // namespace Engine
