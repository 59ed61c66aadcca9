/*
 * Sums finished runs in elapsed_ and, while running, adds the live span since startedAt_ whenever
 * it is read.
 */
#include "engine/core/Stopwatch.h"

#include "engine/core/Time.h"

namespace Engine {

namespace {

double Now() {
  return Time::RealtimeSinceStartupAsDouble();
}

}  // namespace

void Stopwatch::Start() {
  // A second Start must not move startedAt_, or the time since the first would be lost.
  if (running_) return;
  running_ = true;
  startedAt_ = Now();
}

void Stopwatch::Stop() {
  if (!running_) return;
  elapsed_ += Now() - startedAt_;
  running_ = false;
}

void Stopwatch::Reset() {
  running_ = false;
  elapsed_ = 0.0;
}

void Stopwatch::Restart() {
  Reset();
  Start();
}

double Stopwatch::ElapsedSeconds() const {
  return running_ ? elapsed_ + (Now() - startedAt_) : elapsed_;
}

}  // namespace Engine
