#include "platform/recorder/FramePacer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Platform {

FramePacer::Frames FramePacer::Take(double seconds) {
  // Engine time is a sum of frame times: a hair past k / rate still counts as k / rate.
  return Until(static_cast<std::int64_t>(std::ceil(seconds * rate_ - Engine::kTimeTolerance * rate_)));
}

FramePacer::Frames FramePacer::Finish(double seconds) {
  return Until(FrameCount(seconds));
}

std::int64_t FramePacer::FrameCount(double seconds) const {
  return std::max<std::int64_t>(0, std::llround(seconds * rate_));
}

FramePacer::Frames FramePacer::Until(std::int64_t end) {
  const Frames frames{next_, std::max<std::int64_t>(0, end - next_)};
  next_ += frames.count;
  return frames;
}

}  // namespace Platform
