#include "platform/recorder/ArrivalTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {

void ArrivalTiming::Reset(int sampleRate) {
  rate_ = static_cast<double>(std::max(1, sampleRate));
  first_ = count_ = 0;
  any_ = false;
}

std::int64_t ArrivalTiming::MissingBefore(double arrivalSeconds, std::int64_t end) {
  const double lateness = arrivalSeconds * rate_ - static_cast<double>(end);
  if (!any_) {
    any_ = true;
    firstSeconds_ = arrivalSeconds;
    least_ = lateness;
  }
  least_ = std::min(least_, lateness);
  if (count_ == Capacity) {
    first_ = (first_ + 1) % Capacity;
    --count_;
  }
  arrivals_[(first_ + count_) % Capacity] = {arrivalSeconds, lateness};
  ++count_;
  if (arrivalSeconds - firstSeconds_ < WindowSeconds) return 0;
  const double missing = WindowLeast(arrivalSeconds) - least_;
  if (missing <= ToleranceSeconds * rate_) return 0;
  const auto frames = static_cast<std::int64_t>(std::llround(missing));
  // The silence puts the blocks back where the least lateness says they belong.
  MoveArrivals(static_cast<double>(frames));
  return frames;
}

void ArrivalTiming::Shift(std::int64_t frames) {
  MoveArrivals(static_cast<double>(frames));
  least_ -= static_cast<double>(frames);
}

void ArrivalTiming::MoveArrivals(double frames) {
  // Later positions make every recorded block look earlier by as much.
  for (std::size_t i = 0; i < count_; ++i) arrivals_[(first_ + i) % Capacity].lateness -= frames;
}

double ArrivalTiming::WindowLeast(double now) {
  while (count_ > 0 && arrivals_[first_].seconds < now - WindowSeconds) {
    first_ = (first_ + 1) % Capacity;
    --count_;
  }
  // Blocks must have come in all through the window: right after a stall the few that arrived say
  // nothing about what is missing.
  const double span = now - arrivals_[first_].seconds;
  if (span < 0.75 * WindowSeconds) return least_;
  double older = std::numeric_limits<double>::infinity();
  double newer = older;
  for (std::size_t i = 0; i < count_; ++i) {
    const Arrival& arrival = arrivals_[(first_ + i) % Capacity];
    double& half = arrival.seconds < now - WindowSeconds / 2 ? older : newer;
    half = std::min(half, arrival.lateness);
  }
  // Still falling: blocks a stall held back are still being caught up with, faster than real time.
  if (older - newer > ToleranceSeconds * rate_) return least_;
  return std::min(older, newer);
}

}  // namespace Platform
